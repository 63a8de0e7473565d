#!/usr/bin/env bash
# Installs the game into a fresh prefix, checks the installed tree, and starts the installed game through its launcher and its menu entry.
# Usage: install.sh <cmake> <build folder> <project version>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../wait.sh"
# No window and no sound: the game waits on its title screen for a click
# that never comes, until it is stopped.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake=$1
build=$2
version=$3
# In a cross build the game runs through its emulator (ORBIDUO_EMULATOR, shell
# words): the emulator is then the process, and the game its first argument.
read -r -a emulator <<<"${ORBIDUO_EMULATOR:-}"

comfortaa=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf

tmp=$(mktemp -d)
running=  # the game process started last, until it is stopped
# Installing rewrites the build's list of installed files; the list of a real
# install made from this build is put back afterwards.
manifest=$build/install_manifest.txt
[ ! -e "$manifest" ] || cp -p "$manifest" "$tmp/manifest.saved"
cleanup() {
    if [ -n "$running" ] && [ "$(readlink "/proc/$running/exe" 2>/dev/null)" = "$runner" ]; then
        kill -KILL "$running" || true
    fi
    [ -z "${reader:-}" ] || kill -KILL "$reader" 2>/dev/null || true
    if [ -e "$tmp/manifest.saved" ]; then
        cp -p "$tmp/manifest.saved" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# A space, a quote and a dollar: the launcher and the menu entry's Exec line
# must quote the prefix, not split or expand it.
prefix="$tmp/it's a \$pace/usr"
games=$prefix/lib/games/orbiduo/orbiduo
runner=$games
[ ${#emulator[@]} -eq 0 ] || runner=$(readlink -f "$(command -v "${emulator[0]}")")
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "cmake --install --prefix"; }

# --- The installed tree.
data=$prefix/share/games/orbiduo
doc=$prefix/share/doc/orbiduo
launcher=$prefix/games/orbiduo
[ -x "$games" ] && [ "$(head -c 4 "$games" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "$games is not the game's executable"

expected="CRACKMAN.ttf b.ttf ball.bmp bg.jpg end.wav music.wav wall.jpg"
found=$(cd "$data" && LC_ALL=C ls | tr '\n' ' ')
[ "$found" = "$expected " ] || fail "the data folder holds '$found', not '$expected'"
# The text face b.ttf is the build's own, changed from a Debian font; the
# title's font is Debian's, linked.
for f in ball.bmp bg.jpg wall.jpg music.wav end.wav b.ttf; do
    [ -f "$data/$f" ] && [ ! -L "$data/$f" ] || fail "$f is not a plain file"
    cmp -s "$data/$f" "$build/game/$f" || fail "$f differs from the one the build made"
done
[ -L "$data/CRACKMAN.ttf" ] || fail "CRACKMAN.ttf is not a link"
[ "$(readlink "$data/CRACKMAN.ttf")" = "$comfortaa" ] || fail "CRACKMAN.ttf links to $(readlink "$data/CRACKMAN.ttf"), not $comfortaa"
[ -f "$data/CRACKMAN.ttf" ] || fail "CRACKMAN.ttf does not resolve"
# The text face's licence wants its text beside every copy.
found=$(cd "$doc" && LC_ALL=C ls | tr '\n' ' ')
[ "$found" = "b.ttf-licence.txt " ] || fail "the documentation folder holds '$found', not 'b.ttf-licence.txt'"
[ -f "$doc/b.ttf-licence.txt" ] && [ ! -L "$doc/b.ttf-licence.txt" ] || fail "b.ttf-licence.txt is not a plain file"
cmp -s "$doc/b.ttf-licence.txt" "$build/doc/b.ttf-licence.txt" || fail "b.ttf-licence.txt differs from the one the build made"
grep -q '^ParaType Ltd grants you the right to use, copy, modify the fonts' "$doc/b.ttf-licence.txt" || fail "b.ttf-licence.txt does not hold ParaType's licence"

[ -x "$launcher" ] || fail "no executable launcher at $launcher"
[ "$(head -n 1 "$launcher")" = "#!/bin/sh" ] || fail "the launcher is not a sh script"
sh -n "$launcher" || fail "the launcher does not parse"
if [ ${#emulator[@]} -gt 0 ]; then
    # The launcher cannot exec a game of another machine by itself: in this
    # test's own install its last line starts the game through the emulator,
    # and the rest of it stays as installed.
    grep -q '^exec "$prefix/' "$launcher" || fail "the launcher does not end by starting the game"
    sed -i "s|^exec \"\$prefix/|exec ${emulator[*]} \"\$prefix/|" "$launcher"
fi

desktops=("$prefix"/share/applications/*.desktop)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || fail "not one menu entry: ${desktops[*]}"
desktop=${desktops[0]}
app_id=$(basename "$desktop" .desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Icon=orbiduo' "$desktop" || fail "the menu entry does not name the orbiduo icon"
grep -q '^Categories=.*Game;' "$desktop" || fail "the menu entry is not in the Game category"

icons=0
for icon in "$prefix"/share/icons/hicolor/*/apps/orbiduo.png; do
    [ -f "$icon" ] || continue
    dir=$(basename "$(dirname "$(dirname "$icon")")")
    n=${dir%%x*}
    half=$((n / 2))
    # Square at its folder's size, transparent in the corner, opaque in the middle.
    # ImageMagick 7 follows the channel layout with a count ("srgba 4.0"); 6 does not.
    got=$(identify -format "%wx%h %m %[channels] %[fx:p{0,0}.a] %[fx:p{$half,$half}.a]" "$icon")
    [[ "$got" =~ ^"$dir PNG srgba"( [0-9.]+)?" 0 1"$ ]] || fail "$icon: '$got', not '$dir PNG srgba 0 1'"
    icons=$((icons + 1))
done
for size in 48x48 128x128; do
    [ -f "$prefix/share/icons/hicolor/$size/apps/orbiduo.png" ] || fail "no $size icon"
done
echo "ok: installed tree, $icons icons"

# The AppStream metadata names the menu entry and the project's version.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "no $metainfo for the menu entry $app_id.desktop"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 || { cat "$tmp/appstream.log" >&2; fail "appstreamcli rejects $metainfo"; }
grep -q '^\(W\|E\): ' "$tmp/appstream.log" && { cat "$tmp/appstream.log" >&2; fail "appstreamcli warns about $metainfo"; }
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $app_id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

# The man page, of the project's version, renders without a complaint.
manpage=$prefix/share/man/man6/orbiduo.6
[ -f "$manpage" ] || fail "no man page $manpage"
grep -q "^\.TH ORBIDUO 6 \"[0-9-]*\" \"orbiduo $version\" " "$manpage" || fail "the man page is not of version $version: $(grep '^\.TH' "$manpage")"
man_err=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" 2>&1 >/dev/null) || fail "man cannot render $manpage"
[ -z "$man_err" ] || fail "man warns about $manpage: $man_err"
echo "ok: AppStream metadata and man page, version $version"

# --- A staged install for packaging lands wholly under DESTDIR, and names the real prefix.
stage=$tmp/stage
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr/local >"$tmp/stage.log" 2>&1 || { cat "$tmp/stage.log" >&2; fail "DESTDIR install"; }
if grep '^-- Installing: ' "$tmp/stage.log" | grep -v "^-- Installing: $stage/usr/local/"; then
    fail "files installed outside DESTDIR"
fi
grep -qx 'Exec=/usr/local/games/orbiduo' "$stage/usr/local/share/applications/$app_id.desktop" || fail "the staged menu entry does not start /usr/local/games/orbiduo"
[ "$(readlink "$stage/usr/local/share/games/orbiduo/CRACKMAN.ttf")" = "$comfortaa" ] || fail "the staged font link does not point at the system's font"
[ -f "$stage/usr/local/share/doc/orbiduo/b.ttf-licence.txt" ] || fail "the staged install has no licence for b.ttf"
echo "ok: DESTDIR install"

# --- The installed game, started from an unrelated folder.
alive() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }
# The dummy driver saves each picture the game shows into a BMP file in the
# game's folder when SDL_VIDEO_DUMMY_SAVE_FRAMES is set.
# Becomes a command, and the game it starts, that saves the pictures; the
# game can write no file, so that past the named pipes below (were this
# script to go) it cannot fill the disk with them. Run it in a subshell of
# its own.
saving_frames() {
    ulimit -f 0 && SDL_VIDEO_DUMMY_SAVE_FRAMES=1 exec "$@"
}
# The file is named after the window's number, which SDL 2 counts from 1 and
# SDL 3 along with the other things it numbers (the display first). The game
# started once where it can write no file makes the first picture's file,
# empty, and dies writing into it.
status=0
(saving_frames timeout -s KILL "$(remaining_s)" "$launcher") >/dev/null 2>"$tmp/probe.err" || status=$?
made=("$data"/SDL_window*-00000001.bmp)
[ ${#made[@]} -eq 1 ] && [ -f "${made[0]}" ] && [ ! -s "${made[0]}" ] ||
    fail "the game's first picture did not go to one empty file (status $status; made: ${made[*]}; stderr: $(cat "$tmp/probe.err"))"
first_frame=${made[0]}
rm "$first_frame"
# The first two pictures' files are named pipes. Once through its start-up,
# the game opens the first to save its title, which a reader here waits for
# (SDL 2 writes into it, and once the reader has gone fails to; SDL 3 writes
# into no pipe); then it stops for good opening the second, which nobody
# opens for reading.
mkfifo "$first_frame" "${first_frame%-00000001.bmp}-00000002.bmp"
reader=
watch_first_picture() {
    dd if="$first_frame" of=/dev/null bs=1 count=1 status=none 2>/dev/null &
    reader=$!
}
title_shown() { ! alive "$reader"; }
# Waits for the game to get through its start-up onto the title screen,
# where it waits for a click that the dummy driver never gives.
# A warning of the game's on its stderr file already tells that it went wrong.
wait_started() {
    local pid=$1 err=$2 since=${EPOCHREALTIME/./}
    until title_shown; do
        alive "$pid" && ! grep -q '^orbiduo:' "$err" || return 1
        watchdog_check "the game to show its title" "$since"
        sleep 0.05
    done
}
# The game runs from its data folder, as the installed executable itself
# (the launcher execs it), with the launcher's arguments.
check_running() {
    local label=$1 pid=$2
    shift 2
    [ "$(readlink "/proc/$pid/exe")" = "$runner" ] || fail "$label: the process is $(readlink "/proc/$pid/exe"), not $runner"
    [ "$(readlink "/proc/$pid/cwd")" = "$data" ] || fail "$label: the game runs in $(readlink "/proc/$pid/cwd"), not $data"
    local want got
    want=$(printf '%s\n' "${emulator[@]}" "$games" "$@")
    got=$(tr '\0' '\n' <"/proc/$pid/cmdline")
    [ "$got" = "$want" ] || fail "$label: command line '$got', not '$want'"
}
# The game's own lines on its stderr (a warning for a file it cannot load);
# the libraries' lines are theirs to write.
no_output() {
    ! grep -q '^orbiduo:' "$2" || { cat "$2" >&2; fail "$1: the game warned"; }
}

# Stops the game with SIGKILL (SIGTERM becomes a quit request, which the end
# screen ignores); it must still have been running.
stop() {
    local label=$1 pid=$2 status=0
    kill -KILL "$pid" 2>/dev/null || true
    { wait "$pid"; } 2>/dev/null || status=$?  # quiet: no job notice
    running=
    [ "$status" -eq 137 ] || fail "$label: the game ended by itself with status $status; stderr: $(cat "$3")"
}
# Starts the game one way in the background and judges it:
# run_case <label> <stderr file> <command...> -- <arguments for the game...>
run_case() {
    local label=$1 err=$2 command=()
    shift 2
    while [ "$1" != "--" ]; do
        command+=("$1")
        shift
    done
    shift
    watch_first_picture
    saving_frames "${command[@]}" "$@" >/dev/null 2>"$err" &
    running=$!
    local pid=$running
    if ! wait_started "$pid" "$err"; then
        local exe
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null || true)
        stop "$label" "$pid" "$err"
        fail "$label: the game did not get through its start-up (the process: $exe); stderr: $(cat "$err")"
    fi
    check_running "$label" "$pid" "$@"
    stop "$label" "$pid" "$err"
    no_output "$label" "$err"
    echo "ok: $label"
}

elsewhere=$tmp/elsewhere
mkdir -p "$elsewhere/bin"
ln -s "$launcher" "$elsewhere/bin/orbiduo"
cd "$elsewhere"

run_case "launcher by its path, with arguments" "$tmp/path.err" "$launcher" -- "one arg" two
run_case "a link to the launcher on the PATH" "$tmp/link.err" env PATH="$elsewhere/bin:$PATH" orbiduo --

# Through the menu entry, as a desktop starts it: GLib reads the Exec line.
watch_first_picture
(saving_frames gio launch "$desktop") >/dev/null 2>"$tmp/menu.err" || fail "gio cannot launch $desktop: $(cat "$tmp/menu.err")"
pid=
game_process() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$runner" ] && { tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | grep -qxF "$games" &&
            pid=${p#/proc/} && return 0
    done
    return 1
}
wait_until "a game process started by the menu entry (gio's stderr: $(cat "$tmp/menu.err"))" game_process
running=$pid
wait_started "$pid" "$tmp/menu.err" || fail "menu entry: the game did not get through its start-up; stderr: $(cat "$tmp/menu.err")"
check_running "menu entry" "$pid"
kill -KILL "$pid"
running=
no_output "menu entry" "$tmp/menu.err"
echo "ok: menu entry"

# The same executable started here without the launcher cannot find its
# files and says so: the silence above is the game having found them.
"${emulator[@]}" "$games" >/dev/null 2>"$tmp/bare.err" &
running=$!
said_or_ended() { grep -q 'cannot load ball.bmp' "$tmp/bare.err" || ! alive "$running"; }
wait_until "the bare executable to miss ball.bmp" said_or_ended
stop "bare executable" "$running" "$tmp/bare.err"
grep -q 'cannot load ball.bmp' "$tmp/bare.err" || fail "the bare executable found its files outside its data folder: $(cat "$tmp/bare.err")"
echo "ok: the bare executable misses its files outside its data folder"
