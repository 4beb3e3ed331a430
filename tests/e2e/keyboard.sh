#!/usr/bin/env bash
# Sessions of the keyboard on the real binary in a real X server, without a window
# manager, driven by xdotool:
#  1. a whole song by the keyboard alone, from start-up to Ctrl+Q, never a click:
#     the header through Tab, measures typed cell by cell, a grid through Ctrl+E,
#     a transposition through Ctrl+T, Ctrl+S and its dialogs; on an idle machine,
#     then with both cores kept busy;
#  2. a sheet saved on 3 lines, loaded, a measure typed into line 5, saved with
#     Ctrl+S and loaded again: line 5 is there;
#  3. a 24-measure grid applied and saved with Ctrl+S: the file has its eight lines.
# Usage: keyboard.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
busy=()
trap 'kill "${busy[@]}" "$prog" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
need_tools Xvfb xdotool convert compare xwininfo
start_x 1600x1050

fails=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; fails=1; import -window root "$work/fail-$fails-$RANDOM.png" 2>/dev/null; }
ends() {   # waits until the program has ended
    for _ in $(seq 100); do kill -0 "$prog" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}
# Ctrl+S and its dialogs, by the keys: "Oui", the file's name, the confirmation.
save_by_keys() {
    xdotool key ctrl+s
    dialog '^Harmobloc$' 2; xdotool key Return
    dialog '^Enregistrer sous$'
    xdotool type --delay 20 "$1"; sleep 0.2; xdotool key Return
    for _ in $(seq 200); do [ -s "$1" ] && break; sleep 0.1; done
    dialog '^Harmobloc$' 2; xdotool key Return
    gone_box
}
# Ctrl+O on a saved sheet, by the keys.
load_by_keys() {
    xdotool key ctrl+o
    dialog '^Ouvrir$'
    xdotool type --delay 20 "$1"; sleep 0.2; xdotool key Return
    gone '^Ouvrir$'; sleep 0.5
}
gone_box() {   # waits until the program's message box has closed
    for _ in $(seq 100); do
        [ "$(xdotool search --onlyvisible --name '^Harmobloc$' 2>/dev/null | wc -l)" -le 1 ] && return 0
        sleep 0.1
    done
}
# Dark pixels inside sheet cell ($2, $3) of picture $1, its grid lines left out.
strokes() { convert "$1" -crop "124x78+$((128 * $2 + 2))+$((27 + 82 * $3 + 2))" +repage -colorspace gray \
                -threshold 50% -negate -format '%[fx:mean*w*h]' info:; }
at_least() { awk -v v="$1" -v lo="$2" 'BEGIN { exit !(v >= lo) }'; }

# --- 1. the whole song by the keys alone
song() {
    local round=$1 out="$work/chanson-$1.bmp"
    start_program "$app"
    # The window opens with the keys on the sheet: the header is one Tab away.
    xdotool key Tab; sleep 0.2
    xdotool key ctrl+a; xdotool type --delay 25 "4/4 120"; xdotool key Tab
    xdotool key ctrl+a; xdotool type --delay 25 "Au clavier"; xdotool key Tab
    xdotool key ctrl+a; xdotool type --delay 25 "Moi"
    xdotool key --delay 80 shift+Tab shift+Tab shift+Tab; sleep 0.2
    # Line 1 cell by cell, from the first cell where the sheet starts.
    local first=("Intro |: C . . ." "Am7 . . ." "Dm7 . G7 ." "C . G7 . :|")
    for m in "${first[@]}"; do line "$m" Return; done
    # The whole song as a grid: the window opens with the sheet's grid, which the
    # song's three lines replace.
    xdotool key ctrl+e
    dialog 'Saisir la grille'
    xdotool key ctrl+a
    line "{title: Au clavier}" Return
    line "{artist: Moi}" Return
    line "{tempo: 4/4 120}" Return
    line "${first[0]} | ${first[1]} | ${first[2]} | ${first[3]}" Return Return
    line "| F . . . | G7 . . . | Em7 . A7 . | Dm7 . G7 . |" Return Return
    line "| C . . . | % | Dm7 G7 C . | N.C. |" ctrl+Return
    gone 'Saisir la grille' || fail "$round: the grid window did not close on Ctrl+Entrée"
    # Up a tone, then a chord of line 2 corrected on the sheet, with the arrows.
    xdotool key ctrl+t
    dialog '^Transposer$'
    xdotool key --delay 80 2 Return
    gone '^Transposer$' || fail "$round: the transposition window did not close on Entrée"
    sleep 0.3
    xdotool key --delay 80 Up Up Home Down Right
    line "A7" Return
    save_by_keys "$out"
    xdotool key ctrl+q
    if ends; then ok "$round: Ctrl+Q quit once saved, asking nothing"
    else fail "$round: Ctrl+Q did not quit"; kill "$prog" 2>/dev/null; fi
    [ -s "$out" ] || { fail "$round: nothing was saved"; return; }
    [ "$(convert "$out" -format '%wx%h' info:)" = 1025x684 ] || fail "$round: the saved sheet is not 8 lines"
    grep -q HMBLOC "$out" || fail "$round: the saved file keeps no chords"
    local k j n
    for j in 0 1 2; do
        for k in 0 1 2 3; do
            n=$(strokes "$out" "$k" "$j")
            at_least "$n" 60 || fail "$round: cell ($k, $j) is empty ($n dark pixels)"
        done
    done
    n=$(strokes "$out" 4 0)
    [ "$n" = 0 ] || fail "$round: cell (4, 0) has $n dark pixels"
    # The header was typed: dark pixels across the band.
    n=$(convert "$out" -crop 1000x20+10+6 +repage -colorspace gray -threshold 60% -negate -format '%[fx:mean*w*h]' info:)
    at_least "$n" 150 && ok "$round: the song's twelve measures and its header are saved" \
        || fail "$round: the header band holds $n dark pixels"
    cp "$out" "$work/song-$round.bmp"
}
song idle
# Both cores busy, as a build keeps them.
for _ in 1 2; do sh -c 'while :; do :; done' & busy+=($!); done
song busy
kill "${busy[@]}"; busy=()
if [ -s "$work/song-idle.bmp" ] && [ -s "$work/song-busy.bmp" ]; then
    diff=$(compare -metric AE "$work/song-idle.bmp" "$work/song-busy.bmp" null: 2>&1)
    [ "$diff" = 0 ] && ok "the busy round saved the same sheet" || fail "the busy round differs by $diff pixels"
fi

# --- 2. a 3-line sheet loaded and continued on line 5
start_program "$app"
xdotool key ctrl+e
dialog 'Saisir la grille'
line "| C . . . | G . . . |" Return Return
line "| F . . . |" Return Return
line "| Am . . . |" ctrl+Return
gone 'Saisir la grille'
click 850 17; xdotool key ctrl+a                    # the line chooser: three lines
xdotool type --delay 25 "3 lignes de mesures"; sleep 0.2
three="$work/trois.bmp"
save_by_keys "$three"
[ "$(convert "$three" -format '%h' info:)" = 274 ] || fail "the 3-line sheet is not 274 rows high"
load_by_keys "$three"
click $((6 + 2 * 128 + 64)) $((307 + 27 + 4 * 82 + 41))   # cell (2, 4)
line "Dm7 . G7 ." Return
five="$work/cinq.bmp"
save_by_keys "$five"
load_by_keys "$five"
again="$work/encore.bmp"
save_by_keys "$again"
if [ -s "$again" ] && at_least "$(strokes "$again" 2 4)" 60 && at_least "$(strokes "$again" 0 0)" 30; then
    ok "the measure typed into line 5 of a loaded 3-line sheet is saved and loaded back"
else
    fail "line 5 was lost ($(strokes "$five" 2 4) dark pixels saved)"
fi

# --- 3. a 24-measure grid applied and saved with Ctrl+S
xdotool key ctrl+n; sleep 0.3
xdotool key ctrl+e
dialog 'Saisir la grille'
xdotool key ctrl+a
row="| C . . . | Am . . . | Dm . . . | G7 . . . | E7 . . . | Am . . . | D7 . . . | G7 . . . |"
line "$row" Return Return; line "$row" Return Return; line "$row" ctrl+Return
gone 'Saisir la grille'
grid24="$work/vingt-quatre.bmp"
save_by_keys "$grid24"
load_by_keys "$grid24"
reloaded="$work/recharge.bmp"
save_by_keys "$reloaded"
if [ "$(convert "$reloaded" -format '%h' info:)" = 684 ] \
   && [ "$(compare -metric AE "$grid24" "$reloaded" null: 2>&1)" = 0 ] \
   && [ "$(convert "$reloaded" -crop 1025x1+0+683 +repage -colorspace gray -threshold 50% -negate -format '%[fx:mean*w*h]' info:)" -ge 1000 ]; then
    ok "a 24-measure grid saved with Ctrl+S reloads with its eight lines of cells"
else
    fail "the 24-measure grid was saved cut short"
fi
[ $fails -eq 0 ] || cp "$work"/*.png "$work"/*.bmp /tmp/ 2>/dev/null
exit $fails
