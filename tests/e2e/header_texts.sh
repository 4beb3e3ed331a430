#!/usr/bin/env bash
# Typed header texts are work, through real input on the real binary in a real X
# server under a window manager. A title typed into its field and left with a
# click elsewhere makes closing the window (Alt+F4) and "Nouvelle grille" ask
# whether to save; answered Annuler, the title stays. A new sheet answered Non
# resets it, "Annuler" gives it back, "Rétablir" resets it again; "Annuler" after
# a load gives it back too. Once the sheet is saved, closing asks nothing.
# Usage: header_texts.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
# With HARMOBLOC_SCREENSHOTS set to a folder, a screenshot of each question goes there.
set -uo pipefail
app=$(readlink -f "$1")

work=$(mktemp -d)
xvfb=""; prog=""; wm=""
cleanup() {
    for p in "$prog" "$wm" "$xvfb"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
    wait 2>/dev/null; prog=""; wm=""; xvfb=""
}
trap 'cleanup; rm -rf "$work"' EXIT
. "$(dirname "$0")/session.sh"
need_tools Xvfb xdotool xwininfo xprop openbox convert compare import
fails=0
what=""
fail() { echo "FAIL ($what): $*"; fails=1; }
ok() { echo "ok ($what): $*"; }


# The program on an X server of its own, framed by the window manager; OX, OY is
# where its client area lies on the screen.
start() {
    start_x 1920x1200
    start_wm || { echo "FAIL: the window manager did not start"; cat "$work/wm.log"; exit 1; }
    start_program "$app"
}

# A double click empties the title field, the keys fill it, a click in the chord
# entry box leaves it.
type_title() {
    double_click 400 323
    xdotool type --delay 40 "$1"; sleep 0.3
    click 999 264
}

# A rectangle W H X Y of the form as the screen shows it, into $work/$1.png.
region() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$2x$3+$((OX + $4))+$((OY + $5))" +repage "$work/$1.png"
}
title_shot() { region "$1" 641 20 136 313; }
cell_shot() { region "$1" 128 82 134 334; }          # sheet cell (1, 0)
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }

# Whether the program shows a box of its own (titled as the program, beside the
# main window), waiting for it a while.
box_shows() {
    dialog '^Harmobloc$' 2
    [ "$(xdotool search --onlyvisible --name '^Harmobloc$' 2>/dev/null | wc -l)" -ge 2 ]
}
shot() { [ -n "${HARMOBLOC_SCREENSHOTS:-}" ] && import -window root "$HARMOBLOC_SCREENSHOTS/header-$1.png"; }

# Whether the program ends within a few seconds.
ends() {
    for _ in $(seq 100); do kill -0 "$prog" 2>/dev/null || return 0; sleep 0.1; done
    return 1
}

# --- closing the window with a typed title
what="close"
start
title_shot placeholder
type_title "Ma chanson"
title_shot typed
same placeholder typed && fail "the typed title does not show"
xdotool key alt+F4
if box_shows; then
    ok "closing asks"
    shot close
    xdotool key Escape; sleep 0.5                   # Annuler
    title_shot kept
    kill -0 "$prog" 2>/dev/null && same typed kept && ok "Annuler keeps the window and the title" \
        || fail "Annuler did not keep the window and its title"
    click 999 264
    xdotool key alt+F4
    if box_shows; then
        xdotool key n                               # Non
        ends && ok "Non closes the window" || fail "Non did not close the window"
    else
        fail "closing again asked nothing"
    fi
elif ! kill -0 "$prog" 2>/dev/null; then
    fail "the window closed without a question: the title is lost"
else
    fail "closing did nothing"
fi
cleanup

# --- a new sheet with a typed title, then undone and redone
what="new sheet"
start
title_shot placeholder
type_title "AVANT"
title_shot typed
click 69 17                                         # "Nouvelle grille"
if box_shows; then
    ok "a new sheet asks"
    shot new-sheet
    xdotool key Escape; sleep 0.5                   # Annuler
    title_shot kept
    same typed kept && ok "Annuler keeps the title" || fail "Annuler did not keep the title"
    click 69 17
    if box_shows; then
        xdotool key n; sleep 0.5                    # Non
        title_shot reset
        same placeholder reset && ok "the new sheet resets the title" || fail "the new sheet kept the title"
        click 1307 17; sleep 0.3                    # "Annuler": undo
        title_shot undone
        same typed undone && ok "undoing the new sheet gives the title back" \
            || fail "undoing the new sheet did not give the title back"
        click 1404 17; sleep 0.3                    # "Rétablir": redo
        title_shot redone
        same placeholder redone && ok "redoing it resets the title again" || fail "redoing did not reset the title"
    else
        fail "the second new sheet asked nothing"
    fi
else
    title_shot lost
    same placeholder lost && fail "the new sheet asked nothing and reset the title" \
        || fail "the new sheet asked nothing"
fi
cleanup

# --- a load over a typed title and a stamped measure, then undone
what="load"
start
cell_shot blank
click 820 280                                       # template 6, a measure of silence
double_click 200 380                                # stamped into sheet cells (1, 0) and (2, 0)
double_click 330 380
cell_shot stamped
same blank stamped && fail "nothing was stamped"
type_title "AVANT"
title_shot typed
click 230 17                                        # "Charger 1 Grille Existante"
if box_shows; then
    ok "a load asks"
    xdotool key n                                   # Non
    dialog '^Ouvrir$'
    xdotool type --delay 20 "$PWD/Grille.bmp"; sleep 0.2; xdotool key Return; sleep 1
    title_shot loaded
    cell_shot loaded-cell
    same typed loaded && fail "the loaded sheet still shows the typed title"
    same blank loaded-cell || fail "the blank sheet was not loaded"
    click 1307 17; sleep 0.3                        # "Annuler": undo
    title_shot undone
    cell_shot undone-cell
    same typed undone && same stamped undone-cell && ok "undoing the load gives the title and the sheet back" \
        || fail "undoing the load did not give the title and the sheet back"
else
    fail "the load asked nothing"
fi
cleanup

# --- closing after the typed title was saved
what="close after a save"
start
type_title "Ma chanson"
save_sheet "$work/grille.bmp"
[ -s "$work/grille.bmp" ] || fail "nothing was saved"
click 999 264
xdotool key alt+F4
if ends; then
    ok "closing asks nothing once saved"
else
    box_shows && shot after-save
    fail "the window did not close"
fi
cleanup
exit $fails
