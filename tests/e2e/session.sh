# What the real-window sessions share: an X server of their own, and a user's
# gestures on the program's window. Sourced; at X Y moves the pointer to point
# X, Y of the form, and start_program sets win, the main window.

# The common start of a session: a work folder in `work`, and on exit the
# program and the server stopped and the folder removed. Sessions that start a
# window manager or helpers of their own set their own trap instead.
open_session() {
    work=$(mktemp -d)
    xvfb=""; prog=""
    trap 'kill "$prog" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
}

# Types a line of text, then the keys named after it.
line() { xdotool type --delay 25 "$1"; shift; [ $# -gt 0 ] && xdotool key --delay 60 "$@"; sleep 0.2; }

# Starts Xvfb with one screen of $1 (WxH) and points DISPLAY at it; xvfb holds its
# process. The server picks a free display itself and writes its number once it
# is ready: a number chosen here could be taken by a session running at once.
# It must not reset when its last client leaves: each probe below is a client
# that comes and goes, and a program connecting while the server resets is
# refused ("could not connect to display") on a loaded machine.
# Skips the whole test (77) where no server can be started.
start_x() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -n1 "$work/display")
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    if [ ! -s "$work/display" ] || ! xdotool getmouselocation >/dev/null 2>&1; then
        echo "SKIPPED: no X server could be started"
        exit 77
    fi
}

click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }
double_click() { at "$1" "$2"; xdotool click --repeat 2 --delay 60 1; sleep 0.4; }
drag() {   # from x y to x y, with the button held and several moves on the way
    at "$1" "$2"; xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4 5 6 7 8; do
        at $(( $1 + ($3 - $1) * i / 8 )) $(( $2 + ($4 - $2) * i / 8 )); sleep 0.05
    done
    sleep 0.1; xdotool mouseup 1; sleep 0.3
}
# The centre of chord palette cell column $1, row $2, in the form.
cell() { echo $(( 8 + 63 * $1 + 30 )) $(( 34 + 16 * $2 + 7 )); }

# Waits until $2 windows (1 unless told) named $1 show, before keys are typed into
# a dialog of the program: a slow run (a sanitizer build, a busy machine) opens it
# late. Names match whatever their case, so a box titled "Harmobloc" is the second
# window of that name beside the main one.
dialog() {
    local focus
    for _ in $(seq 200); do
        if [ "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)" -ge "${2:-1}" ]; then
            # Keys go where the focus is: wait until the box has it, not the main
            # window still, as happens on a loaded machine.
            focus=$(xdotool getwindowfocus -f 2>/dev/null)
            [ -n "$focus" ] && [ "$focus" != "$win" ] \
                && xdotool getwindowname "$focus" 2>/dev/null | grep -qiE "$1" && break
        fi
        sleep 0.1
    done
    sleep 0.2
}

# Waits until no window named $1 shows; fails when one still does after 10 s.
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Saves the sheet as file $1 through "4- Sauver une grille": its question, the
# real save dialog and the confirmation box.
save_sheet() {
    click 1050 16
    dialog '^Harmobloc$' 2; xdotool key Return   # "Oui"
    dialog '^Enregistrer sous$'
    xdotool type --delay 20 "$1"; sleep 0.2; xdotool key Return
    for _ in $(seq 200); do [ -s "$1" ] && break; sleep 0.1; done
    dialog '^Harmobloc$' 2; xdotool key Return   # the confirmation box
}

# Starts openbox on the display, as a desktop's window manager that frames the
# window and closes it on Alt+F4; wm holds its process. Fails when it never comes up.
start_wm() {
    # Now and then, on a loaded machine, it cannot open a display that has just
    # come up: it is started again, a few times.
    for _ in 1 2 3; do
        openbox >"$work/wm.log" 2>&1 &
        wm=$!
        for _ in $(seq 50); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
                # It announces itself before it has finished starting, and drops what
                # a window asks of it meanwhile; on a desktop it is long up when we start.
                sleep 1
                return 0
            fi
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; wm=""
        sleep 0.5
    done
    return 1
}

# Skips the whole test (77) unless every tool named is installed.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed, no real X server test"
            exit 77
        fi
    done
}

# Starts the program, its command line "$@" (the binary, after any VAR=value to
# set), without the test run's Qt platform; prog holds its process. Waits until
# its window shows, framed by a window manager or not, and sets win and OX, OY,
# where the client area lies on the screen; fails when the window does not open
# or its client area is not the whole form.
start_program() {
    env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME "$@" >"$work/app.log" 2>&1 &
    prog=$!
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^HARMOBLOC$' 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "FAIL: the window did not open"; cat "$work/app.log" "$work/xvfb.log"; exit 1; }
    sleep 1
    local info size
    info=$(xwininfo -id "$win")
    OX=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    OY=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    size=$(awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h }' <<<"$info")
    [ "$size" = "$((1530 * ${SCALE:-1}))x$((995 * ${SCALE:-1}))" ] \
        || { echo "FAIL: the client area is $size, the form does not show whole"; exit 1; }
}

# Point X, Y of the form on the screen; SCALE, when set, is the screen's scale.
at() { xdotool mousemove $((OX + $1 * ${SCALE:-1})) $((OY + $2 * ${SCALE:-1})); }
