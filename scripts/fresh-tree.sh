#!/usr/bin/env bash
# Makes a fresh minimal Debian tree of one release, puts the committed project into it and runs a command there as root.
#
# Usage: scripts/fresh-tree.sh SUITE [COMMAND...]
#   SUITE     the release by its suite name: bookworm (Debian 12), trixie (Debian 13),
#             forky (the next release, Debian's testing) or sid (unstable)
#   COMMAND   run as root in the project's root inside the tree; the README's
#             test command (bash scripts/test.sh) when none is given
#   FRESH_TREE_CACHE=DIR   keeps downloaded packages in DIR/SUITE between runs
#                          (/var/cache/orbiduo-fresh-tree by default; empty: no cache)
#   FRESH_TREE_KEEP=1      leaves the tree in place at the end and prints where
#   FRESH_TREE_SECURITY=0  leaves the security suite out: for a foreign architecture
#                          whose security updates the mirror does not serve, the
#                          machine's packages must be of the versions it does serve
# The tree gets the apt sources of this machine only, rewritten for SUITE, its
# updates and its security suites (sid has neither). It holds HEAD as committed (git archive), not
# the work tree. Its mounts and the tree itself go away on every way out.
# Exits with the command's status.
set -euo pipefail

SELF=$(readlink -f "${BASH_SOURCE[0]}")
ROOT=$(cd "$(dirname "$SELF")/.." && pwd)
SUITE=${1:?usage: scripts/fresh-tree.sh SUITE [COMMAND...]}
shift
[ $# -gt 0 ] || set -- bash scripts/test.sh
[ "$(id -u)" -eq 0 ] || { echo "fresh-tree: needs root (mmdebstrap, chroot, mount)" >&2; exit 2; }

# All mounts live in a private mount namespace of this process: the bind mount
# of /dev cannot pass the tmpfs on its /dev/shm back to the machine, and a run
# killed outright leaves no mount behind.
if [ -z "${FRESH_TREE_NAMESPACE:-}" ]; then
  FRESH_TREE_NAMESPACE=1 exec unshare --mount --propagation private -- "$SELF" "$SUITE" "$@"
fi

now() { echo "${EPOCHREALTIME/./}"; }
T_START=$(now)
T_STAGE=$T_START
STAGE=tree
# Prints how long the stage took and names the next one.
stage_done() { # <next stage>
  local t
  t=$(now)
  printf 'fresh-tree: %-8s %6.1f s\n' "$STAGE" "$(((t - T_STAGE) / 100000))e-1"
  T_STAGE=$t STAGE=$1
}

if ! command -v mmdebstrap >/dev/null; then
  echo "fresh-tree: installing mmdebstrap"
  # A new machine may not have read its package lists yet.
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

# "kind URI components" for every deb source of the machine, kind being
# "security" for the security archive and "main" for the rest. Read from the
# deb822 files and from the one-line list, whichever the machine has.
machine_sources() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "") {
          n = split(uris, u, " ")
          for (i = 1; i <= n; i++) print (suites ~ /-security/ ? "security" : "main"), u[i], comps
        }
        types = uris = suites = comps = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[^ \t:]+:/ {
        key = tolower(substr($0, 1, index($0, ":") - 1))
        value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (key == "types") types = value
        if (key == "uris") uris = value
        if (key == "suites") suites = value
        if (key == "components") comps = value
      }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && NF >= 4 {
      comps = $4; for (i = 5; i <= NF; i++) comps = comps " " $i
      print ($3 ~ /-security/ ? "security" : "main"), $2, comps }'
  done
}
mapfile -t SOURCES < <(machine_sources | sort -u)
[ ${#SOURCES[@]} -gt 0 ] || { echo "fresh-tree: this machine has no deb sources in /etc/apt" >&2; exit 2; }
# Unstable (sid) is updated in place: it has no updates and no security suite.
case $SUITE in
  sid | unstable | experimental) UPDATE_SUITES="" ;;
  *) UPDATE_SUITES=1 ;;
esac
APT_LINES=()
for s in "${SOURCES[@]}"; do
  read -r kind uri comps <<<"$s"
  if [ "$kind" = security ]; then
    [ "${FRESH_TREE_SECURITY:-1}" = 0 ] || [ -z "$UPDATE_SUITES" ] || APT_LINES+=("deb $uri $SUITE-security $comps")
  else
    APT_LINES+=("deb $uri $SUITE $comps")
    [ -z "$UPDATE_SUITES" ] || APT_LINES+=("deb $uri $SUITE-updates $comps")
  fi
done

# A mirror that is a snapshot, or one that has stopped following a release,
# serves Release files whose Valid-Until has passed, and apt then refuses the
# whole suite. Each suite's own Release file says whether it has: only a tree
# with one that has is told to take them anyway (in the tree's apt
# configuration, so that the installs the command makes there take them too).
# A Release file that cannot be fetched here is left for mmdebstrap to report.
expired_suites() {
  local line uri suite until file
  file=$(mktemp)
  for line in "${APT_LINES[@]}"; do
    read -r _ uri suite _ <<<"$line"
    /usr/lib/apt/apt-helper download-file "$uri/dists/$suite/InRelease" "$file" >/dev/null 2>&1 ||
      /usr/lib/apt/apt-helper download-file "$uri/dists/$suite/Release" "$file" >/dev/null 2>&1 || continue
    until=$(sed -n 's/^Valid-Until: //p' "$file" | head -n 1)
    [ -n "$until" ] && [ "$(date -d "$until" +%s)" -lt "$(date +%s)" ] && echo "$suite (valid until $until)"
  done
  rm -f "$file"
}
APT_OPTIONS=()
mapfile -t EXPIRED < <(expired_suites)
if [ ${#EXPIRED[@]} -gt 0 ]; then
  echo "fresh-tree: the mirror's Release files have expired for ${EXPIRED[*]}; the tree's apt takes them anyway"
  APT_OPTIONS=(--aptopt='Acquire::Check-Valid-Until "false"')
fi

TREE=$(mktemp -d "${TMPDIR:-/tmp}/fresh-tree-$SUITE.XXXXXX")
MOUNTS=()
CACHE=${FRESH_TREE_CACHE-/var/cache/orbiduo-fresh-tree}
CACHE=${CACHE:+$CACHE/$SUITE}

# Each run starts from links to the cached packages and links what it fetched
# back, so runs side by side never share apt's download folder and its lock.
ARCHIVES=$TREE/var/cache/apt/archives
copy_debs() { # <from> <to>
  local f
  for f in "$1"/*.deb; do
    [ -e "$f" ] && [ ! -e "$2/${f##*/}" ] && { ln "$f" "$2/" 2>/dev/null || cp "$f" "$2/"; }
  done
  return 0
}

# Stops what still runs inside the tree (a test's X server after Ctrl-C, say),
# unmounts in reverse order and removes the tree, never crossing into a mount.
cleanup() {
  local status=$? pid i
  trap - EXIT INT TERM HUP
  set +e
  [ "$STAGE" = cleanup ] || stage_done cleanup
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2>/dev/null)" = "$TREE" ] && kill -9 "${pid#/proc/}" 2>/dev/null
  done
  [ -z "$CACHE" ] || copy_debs "$ARCHIVES" "$CACHE"
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
    umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}"
  done
  if grep -q " $TREE/" /proc/self/mountinfo; then
    echo "fresh-tree: mounts are left under $TREE; not removing it" >&2
  elif [ -n "${FRESH_TREE_KEEP:-}" ]; then
    echo "fresh-tree: the tree is kept in $TREE"
  else
    rm -rf --one-file-system "$TREE"
  fi
  stage_done ""
  printf 'fresh-tree: %-8s %6.1f s (status %d)\n' total "$((($(now) - T_START) / 100000))e-1" "$status"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

CACHE_SKIPS=()
if [ -n "$CACHE" ]; then
  mkdir -p "$CACHE" "$ARCHIVES"
  copy_debs "$CACHE" "$ARCHIVES"
  CACHE_SKIPS=(--skip=check/empty --skip=download/empty --skip=essential/unlink --skip=cleanup/apt/cache)
fi
echo "fresh-tree: $SUITE into $TREE from: ${APT_LINES[*]}"
mmdebstrap --quiet --variant=apt --include=ca-certificates "${CACHE_SKIPS[@]}" "${APT_OPTIONS[@]}" \
  "$SUITE" "$TREE" "${APT_LINES[@]}"
[ -z "$CACHE" ] || copy_debs "$ARCHIVES" "$CACHE"
stage_done project

bind() { # <what> <place in the tree> [mount options...]
  local place=$TREE$2 what=$1
  shift 2
  mkdir -p "$place"
  mount "$@" "$what" "$place"
  MOUNTS+=("$place")
}
bind /proc /proc --bind
bind /sys /sys --bind
bind /dev /dev --bind
bind /dev/pts /dev/pts --bind
bind tmpfs /dev/shm -t tmpfs -o mode=1777,nosuid,nodev
rm -f "$TREE/etc/resolv.conf"
cp -L /etc/resolv.conf "$TREE/etc/resolv.conf"
[ -s "$TREE/etc/hosts" ] || printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$TREE/etc/hosts"

PROJECT=/root/orbiduo
mkdir -p "$TREE$PROJECT"
git -C "$ROOT" archive --format=tar HEAD | tar -x -C "$TREE$PROJECT"
echo "fresh-tree: project at commit $(git -C "$ROOT" rev-parse --short HEAD) in $PROJECT"
stage_done command

echo "fresh-tree: running: $*"
# In the background, so that a signal reaches the trap at once rather than
# when the command ends; the standard input stays the caller's.
status=0
chroot "$TREE" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd "$0" && exec "$@"' "$PROJECT" "$@" <&0 &
wait $! || status=$?
stage_done cleanup
exit "$status"
