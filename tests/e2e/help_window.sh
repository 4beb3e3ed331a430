#!/usr/bin/env bash
# The help page where no web browser can show it, on the real binary in a real X
# server: the desktop's opener fails (an xdg-open that exits 3 comes first on the
# path), so F1 opens the program's own help window with the page and its pictures;
# Escape closes it, and "Aide" brings it back.
# Usage: help_window.sh <path-to-harmobloc>   (run from the folder holding HTML/)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
need_tools Xvfb xdotool convert xwininfo
start_x 1600x1050

mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >>"%s/opened"\nexit 3\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

start_program PATH="$work/bin:$PATH" "$app"

fails=0
fail() { echo "FAIL: $*"; import -window root "$work/fail.png" 2>/dev/null; fails=1; }
# The help window's id once it shows, or nothing after 10 seconds.
help_window() {
    for _ in $(seq 100); do
        h=$(xdotool search --onlyvisible --name '^Harmobloc - Aide$' 2>/dev/null | head -n1)
        [ -n "$h" ] && { echo "$h"; return; }
        sleep 0.1
    done
}

click 1200 600                  # the window has the keyboard
xdotool key F1
help=$(help_window)
if [ -z "$help" ]; then
    fail "F1 showed no help window"
else
    grep -q 'HTML/Harmobloc.html' "$work/opened" || fail "the opener was not asked first"
    eval "$(xdotool getwindowgeometry --shell "$help")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/help.png"
    # The page's text and its first picture, a screenshot of the main window: some
    # 50000 colours where the text alone has under 2000.
    colours=$(convert "$work/help.png" -format '%k' info:)
    [ "$colours" -gt 10000 ] && echo "ok: help window ${WIDTH}x${HEIGHT}, $colours colours" \
        || fail "the help window shows $colours colours"
    xdotool key Escape
    sleep 0.5
    [ -z "$(xdotool search --onlyvisible --name '^Harmobloc - Aide$' 2>/dev/null)" ] \
        && echo "ok: Escape closed it" || fail "Escape left the help window open"
    click 1481 14                # "Aide"
    [ -n "$(help_window)" ] && echo "ok: Aide showed it again" || fail "Aide showed no help window"
fi
[ -n "${HELP_SCREENSHOT:-}" ] && cp "$work/help.png" "$HELP_SCREENSHOT"
kill -0 "$prog" 2>/dev/null || fail "the program ended"
exit $fails
