#!/usr/bin/env bash
# Runs the package's autopkgtest (debian/tests) on the built packages, on this system as Debian's CI would in its own test bed: apt installs them and what the tests depend on.
# Usage: tests/package/autopkgtest.sh   (as root in a throwaway tree, after scripts/package.sh -F)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# The null test bed is this system, whose packages the tests install.
throwaway_tree_only
shopt -s nullglob
changes=(dist/orbiduo_*.changes)
[ ${#changes[@]} -eq 1 ] || fail "no single .changes in dist/; run scripts/package.sh -F"

# The tests that play in Xvfb depend on the packages the project's own tests
# use for that.
declared=$(awk '/^Tests: menu-entry-plays$/ { f = 1 } f && /^Depends:/ { sub(/^Depends: *@, */, ""); print; exit }' debian/tests/control | tr -d ' ' | tr ',' '\n' | sort)
wanted=$(printf '%s\n' "${X_SERVER_PACKAGES[@]}" | sort)
[ "$declared" = "$wanted" ] || fail "debian/tests/control's X packages ($(echo $declared)) are not scripts/setup.sh's ($(echo $wanted))"

command -v autopkgtest >/dev/null || orbiduo_install_packages autopkgtest
out=dist/autopkgtest
rm -rf "$out"
status=0
autopkgtest --output-dir "$out" "${changes[0]}" -- null >"$out.log" 2>&1 || status=$?
cat "$out/summary" 2>/dev/null || true
[ "$status" -eq 0 ] || { tail -n 40 "$out.log" >&2; fail "autopkgtest exited $status (its log: $out.log)"; }
passed=$(grep -cE '^[a-z-]+ +PASS' "$out/summary")
[ "$passed" -eq "$(grep -cE '^(Tests|Test-Command):' debian/tests/control)" ] || fail "only $passed tests passed"
echo "ok: autopkgtest passed all $passed tests of debian/tests"
