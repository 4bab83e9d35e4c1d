#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package, unpacks it (never installs it on the machine)
# and checks what a player gets: the files in their places, and a launcher
# that starts the game in the player's own folder, linked to the data.
# Usage: check_package.sh <CPackConfig.cmake> <scratch-dir> <fixed_rand.so> <README.md>
set -eu

cpack_config=$1
# Preloaded into the game so that every level is dealt already solved.
fixed_rand=$3
# Its pictures are the software centres' screenshots.
readme=$4
# A space in every path the launcher handles proves its quoting.
scratch="$2/with space"
window_title="Kesmora v 1.0"
saved_progress="15838"  # level 2, as the game writes it

rm -rf "$2"
mkdir -p "$scratch"

xvfb_pid=""
game_pid=""
stop_processes() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop_processes EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# --- the package ------------------------------------------------------------

cpack -G DEB --config "$cpack_config" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack did not build the package"; }
set -- "$scratch"/package/kesmora_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one kesmora_*.deb, found: $*"
deb=$1

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kesmora ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The game links Allegro: computed dependencies must name it.
field Depends | grep -q 'liballegro4' || fail "Depends lacks Allegro: '$(field Depends)'"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"

for path in \
    usr/games/kesmora \
    usr/lib/games/kesmora/kesmora \
    usr/share/kesmora/tekst.txt \
    usr/share/kesmora/grafika/kes_abc.bmp \
    usr/share/kesmora/grafika/F18.pcx \
    usr/share/kesmora/muz/snd1.wav \
    usr/share/kesmora/muz/muz7.kes \
    usr/share/kesmora/en/tekst.txt \
    usr/share/kesmora/en/grafika/kes_abc.bmp \
    usr/share/applications/kesmora.desktop \
    usr/share/metainfo/invalid.kesmora.kesmora.metainfo.xml \
    usr/share/man/man6/kesmora.6.gz \
    usr/share/doc/kesmora/copyright \
    usr/share/doc/kesmora/changelog.gz; do
    [ -f "$root/$path" ] || fail "the package lacks $path"
done
for program in usr/games/kesmora usr/lib/games/kesmora/kesmora; do
    [ -x "$root/$program" ] || fail "$program is not executable"
done
[ ! -e "$root/usr/share/kesmora/data.txt" ] || fail "the package carries a data.txt"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
    icon="$root/usr/share/icons/hicolor/$size/apps/kesmora.png"
    [ -f "$icon" ] || fail "no $size icon"
    [ "$(png_size "$icon")" = "$size" ] || fail "the $size icon is $(png_size "$icon")"
done

desktop="$root/usr/share/applications/kesmora.desktop"
grep -qx 'Exec=kesmora' "$desktop" || fail "the menu entry does not start the launcher"
grep -qx 'Icon=kesmora' "$desktop" || fail "the menu entry does not name the icon"
grep -qx 'StartupWMClass=Kesmora' "$desktop" || fail "the menu entry does not name the window's class"
# The menus of a Polish desktop show the entry in Polish.
for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[pl\]=." "$desktop" || fail "the menu entry has no $key[pl]"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the menu entry is not valid"
fi

# --- what a distribution checks -------------------------------------------------

for tool in lintian appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup --tests installs it)"
done
# Debian's policy checker: an error or a warning fails, and so do two notes
# lintian files as information only: a game built without Debian's hardening
# flags, or one that still carries the compiler's version notes.
if ! lintian --display-info --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
    cat "$scratch/lintian.log" >&2
    fail "lintian found errors or warnings"
fi
cat "$scratch/lintian.log"
! grep -E 'hardening-no-|binary-has-unneeded-section' "$scratch/lintian.log" ||
    fail "the game is built without Debian's hardening or keeps sections Debian strips"
# The software centres' entry, checked with the menu entry and icons around it.
if ! appstreamcli validate-tree --no-net "$root" >"$scratch/appstream.log" 2>&1; then
    cat "$scratch/appstream.log" >&2
    fail "appstreamcli found errors or warnings"
fi
cat "$scratch/appstream.log"
# Alone and pedantic, the entry draws nothing above a note.
metainfo="$root/usr/share/metainfo/invalid.kesmora.kesmora.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$scratch/pedantic.log" 2>&1 ||
    { cat "$scratch/pedantic.log" >&2; fail "appstreamcli --pedantic found errors"; }
! grep -E '^(E|W):' "$scratch/pedantic.log" || fail "appstreamcli --pedantic warns"
# What a software centre shows or filters by: every summary, English and
# Polish, counted in characters (UTF-8's continuation bytes left out).
sed -n 's:.*<summary[^>]*>\(.*\)</summary>.*:\1:p' "$metainfo" >"$scratch/summaries"
[ "$(wc -l <"$scratch/summaries")" -eq 2 ] || fail "expected an English and a Polish summary"
while IFS= read -r summary; do
    length=$(printf '%s' "$summary" | LC_ALL=C tr -d '\200-\277' | wc -c)
    [ "$length" -le 35 ] || fail "the summary '$summary' is $length characters, more than centres show"
done <"$scratch/summaries"
for part in '<name xml:lang="pl">' '<summary xml:lang="pl">' '<p xml:lang="pl">' \
    '<lang>pl</lang>' '<lang>en</lang>' \
    '<screenshot type="default">' '<caption>' '<developer id=' '<control>pointing</control>' \
    '<control>keyboard</control>' '<display_length compare="ge">600</display_length>' \
    '<release version="1.0"' '<li>' '<content_rating type="oars-1.1"'; do
    grep -qF "$part" "$metainfo" || fail "the software centres' entry lacks $part"
done
# The first screenshot is the README's first picture.
first_shot=$(sed -n 's:.*<image[^>]*>.*/\([^/<]*\)</image>.*:\1:p' "$metainfo" | head -n1)
first_readme=$(sed -n 's:^!\[[^]]*\](docs/\(.*\)).*:\1:p' "$readme" | head -n1)
[ "$first_shot" = "$first_readme" ] || fail "the default screenshot is $first_shot, the README's first $first_readme"

# --- the launcher in a private X server ---------------------------------------

Xvfb -displayfd 3 -screen 0 1024x768x16 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
i=0
until [ -s "$scratch/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || fail "Xvfb did not start"
    sleep 0.1
done
display=":$(head -n1 "$scratch/display")"

# Starts the launcher at $1 with the environment given after it and leaves
# the game's pid in game_pid; the launcher execs the game in its own process.
start_launcher() {
    launcher=$1
    shift
    env -i PATH=/usr/bin:/bin DISPLAY="$display" ALSOFT_DRIVERS=null "$@" "$launcher" \
        >"$scratch/game.out" 2>&1 &
    game_pid=$!
}

# Polls a condition every 0.1 s, at most 150 times, while the game runs.
await() {
    what=$1
    shift
    i=0
    until "$@"; do
        i=$((i + 1))
        kill -0 "$game_pid" 2>/dev/null || { cat "$scratch/game.out" >&2; fail "the game ended"; }
        [ $i -le 150 ] || fail "no $what after $i looks"
        sleep 0.1
    done
}

runs_game_of() {
    [ "$(readlink -f "/proc/$game_pid/exe")" = "$1/usr/lib/games/kesmora/kesmora" ]
}

shows_window() {
    DISPLAY="$display" xdotool search --name "^$window_title\$" >/dev/null 2>&1
}

stop_game() {
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

# The game from the unpacked tree at $2 runs in $1, the data named after
# them are links into that tree, and the player's progress is still there.
check_player_folder() {
    folder=$1
    tree=$2
    shift 2
    await "game from $tree" runs_game_of "$tree"
    [ "$(readlink "/proc/$game_pid/cwd")" = "$folder" ] ||
        fail "the game runs in '$(readlink "/proc/$game_pid/cwd")', not '$folder'"
    for name in "$@"; do
        [ -L "$folder/$name" ] || fail "$folder/$name is not a link"
        [ "$(readlink "$folder/$name")" = "$tree/usr/share/kesmora/$name" ] ||
            fail "$folder/$name points to '$(readlink "$folder/$name")'"
    done
    [ "$(cat "$folder/data.txt")" = "$saved_progress" ] || fail "the player's data.txt changed"
}

home="$scratch/home"
xdg="$scratch/xdg data"
# Each player folder starts with progress of its own, which must survive.
for folder in "$home/.local/share/kesmora" "$xdg/kesmora"; do
    mkdir -p "$folder"
    echo "$saved_progress" >"$folder/data.txt"
done

# --- the command line, answered through the launcher without a window ---------

# Runs the launcher with no display and the environment given after the
# first argument, the file its output goes to.
answer() {
    out=$1
    shift
    env -i PATH=/usr/bin:/bin "$@" >"$out" 2>&1
}
answer "$scratch/version.out" HOME="$home" "$root/usr/games/kesmora" --version ||
    fail "--version did not exit 0"
[ "$(cat "$scratch/version.out")" = "kesmora 1.0" ] || fail "--version says '$(cat "$scratch/version.out")'"
answer "$scratch/help.out" HOME="$home" "$root/usr/games/kesmora" --help || fail "--help did not exit 0"
grep -qxF "  progress  $home/.local/share/kesmora/data.txt" "$scratch/help.out" &&
    grep -qxF "  settings  $home/.config/kesmora/settings.txt" "$scratch/help.out" ||
    { cat "$scratch/help.out" >&2; fail "--help does not tell where progress and settings are kept"; }
answer "$scratch/help.out" HOME="$home" XDG_CONFIG_HOME="$scratch/xdg config" "$root/usr/games/kesmora" --help
grep -qxF "  settings  $scratch/xdg config/kesmora/settings.txt" "$scratch/help.out" ||
    { cat "$scratch/help.out" >&2; fail "the settings are not under XDG_CONFIG_HOME"; }
status=0
answer "$scratch/refused.out" HOME="$home" "$root/usr/games/kesmora" --scale 0 || status=$?
[ $status -eq 2 ] && grep -q '^kesmora: --scale' "$scratch/refused.out" ||
    { cat "$scratch/refused.out" >&2; fail "a bad --scale gave status $status"; }

# XDG_DATA_HOME unset, then relative (ignored): the folder under HOME.
start_launcher "$root/usr/games/kesmora" HOME="$home"
check_player_folder "$home/.local/share/kesmora" "$root" grafika muz tekst.txt en
await "window titled '$window_title'" shows_window
stop_game
# Without locale variables, as above, the game plays in English from the
# files the en link leads to; on a Polish desktop, from the data folder's own.
start_launcher "$root/usr/games/kesmora" HOME="$home" LANG=pl_PL.UTF-8
check_player_folder "$home/.local/share/kesmora" "$root" grafika muz tekst.txt en
await "window titled '$window_title' in Polish" shows_window
stop_game
start_launcher "$root/usr/games/kesmora" HOME="$home" XDG_DATA_HOME="relative/path"
check_player_folder "$home/.local/share/kesmora" "$root" grafika muz tekst.txt en
stop_game

# XDG_DATA_HOME set; the installation has moved since the links were made.
moved="$scratch/moved root"
start_launcher "$root/usr/games/kesmora" HOME="$home" XDG_DATA_HOME="$xdg"
check_player_folder "$xdg/kesmora" "$root" grafika muz tekst.txt en
stop_game
# A player's own text file in place of the link stays as it is.
mv "$root" "$moved"
rm "$xdg/kesmora/tekst.txt"
echo "own text" >"$xdg/kesmora/tekst.txt"
start_launcher "$moved/usr/games/kesmora" HOME="$home" XDG_DATA_HOME="$xdg"
check_player_folder "$xdg/kesmora" "$moved" grafika muz en
[ ! -L "$xdg/kesmora/tekst.txt" ] && [ "$(cat "$xdg/kesmora/tekst.txt")" = "own text" ] ||
    fail "the player's own tekst.txt was replaced"
stop_game

# --- a level solved through the launcher ----------------------------------------

# The game writes its progress into the folder it runs in, and nowhere else.
# With the deal left unshuffled, level 2 is solved as soon as it is dealt;
# clicking the DALEJ button (and then anywhere) again and again carries the
# game through the title, the rules and the level-complete screen.
# The middle of the DALEJ frame, (352, 478) to (435, 500).
dalej_x=393
dalej_y=489
player="$scratch/solver home"
mkdir -p "$player/.local/share/kesmora"
echo "$saved_progress" >"$player/.local/share/kesmora/data.txt"
start_launcher "$moved/usr/games/kesmora" HOME="$player" LD_PRELOAD="$fixed_rand" KESMORA_TEST_RAND=
await "window titled '$window_title'" shows_window

# M mutes, and the choice is kept among the player's settings.
settings="$player/.config/kesmora/settings.txt"
muted_kept() {
    grep -qx 'muted = yes' "$settings" 2>/dev/null && return 0
    DISPLAY="$display" xdotool mousemove "$dalej_x" "$dalej_y" sleep 0.1 keydown m sleep 0.1 keyup m sleep 0.5
    grep -qx 'muted = yes' "$settings" 2>/dev/null
}
await "muting kept in $settings" muted_kept

progress_saved() {
    [ "$(cat "$player/.local/share/kesmora/data.txt")" != "$saved_progress" ] && return 0
    DISPLAY="$display" xdotool mousemove "$dalej_x" "$dalej_y" sleep 0.3 mousedown 1 sleep 0.15 mouseup 1
    return 1
}
await "progress saved in the player's folder" progress_saved
stop_game
# The clicks may have carried the game through a further level or two.
saved=$(tr -d '\r\n' <"$player/.local/share/kesmora/data.txt")
[ $((saved % 7919)) -eq 0 ] && [ $((saved / 7919)) -ge 3 ] && [ $((saved / 7919)) -le 6 ] ||
    fail "the player's data.txt holds '$saved', not a level past 2"
strays=$(find "$scratch" "$moved" -name data.txt ! -path "$player/.local/share/kesmora/data.txt" \
    ! -path "$home/.local/share/kesmora/data.txt" ! -path "$xdg/kesmora/data.txt")
[ -z "$strays" ] || fail "progress written outside the player's folder: $strays"

echo "package $(basename "$deb"): contents, launcher, player folders and saving as expected"
