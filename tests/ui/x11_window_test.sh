#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# The real program in a real X server, as a user meets it: start Xvfb on a
# free display, launch the program, find its window by the caption "Sorvane",
# check that it loaded no platform theme or image-format plugin, type 47,
# press Alt+C, check on a screenshot that results are painted in the
# result labels, then Alt+O must end the program with status 0. Started a
# second time, the program must end with status 0 as well when another client
# destroys its window.
#
#   x11_window_test.sh PROGRAM [SCREENSHOT.png]
#
# With a second argument, the window as it looks after the calculation is
# saved there.
set -euo pipefail

program=$1
keep=${2:-}
# shellcheck source=tests/ui/x11_session.sh
. "$(dirname "$0")/x11_session.sh"

# ImageMagick by the paths of Debian's package: another program of the same
# name earlier on PATH would measure the screenshots differently, or not at all.
convert=/usr/bin/convert
import=/usr/bin/import
for tool in "$convert" "$import"; do
    [ -x "$tool" ] || fail "ImageMagick's $tool is missing"
done

start_xvfb 1024x768x24
# As on a GTK-based desktop, where Qt would otherwise load its GTK platform
# theme and start GTK inside the program.
start_program env XDG_CURRENT_DESKTOP=GNOME "$program"
# The window sets all its own fonts and colours and reads only bitmaps: a
# platform theme or an image-format plugin would be loaded for nothing.
unwanted=$(grep -oE '/(platformthemes|imageformats)/[^/]+$' "/proc/$program_pid/maps" | sort -u) || true
[ -z "$unwanted" ] || fail "the program loaded $(echo "$unwanted" | tr "\n" " ")"
# A utility window is left out of the taskbar and Alt+Tab by many window
# managers; the program's only window must be a normal one.
window_type=$(xprop -id "$window" _NET_WM_WINDOW_TYPE)
case "$window_type" in
*"= _NET_WM_WINDOW_TYPE_NORMAL") ;;
*) fail "the window is not a normal window: $window_type" ;;
esac
eval "$(xdotool getwindowgeometry --shell "$window")"
# The client area (647 x 302) lies below the menu bar.
client_x=$X
client_y=$((Y + HEIGHT - 302))
[ "$WIDTH" -eq 647 ] || fail "window is $WIDTH pixels wide, not 647"

# Counts, for each of the seven result rows, the aqua ground (high green) and
# the dark text pixels (low blue: the navy ground has blue 128) in the area
# right of the captions where the result labels stand.
measure() { # screenshot -> "aqua dark" per row
    local shot=$1 row area
    for row in 79 111 144 176 208 240 272; do
        area="80x16+$((client_x + 242))+$((client_y + row))"
        printf '%s %s\n' \
            "$("$convert" "$shot" -crop "$area" +repage -channel G -separate +channel -threshold 84% \
                -format '%[fx:round(mean*w*h)]' info:)" \
            "$("$convert" "$shot" -crop "$area" +repage -channel B -separate +channel -threshold 39% \
                -negate -format '%[fx:round(mean*w*h)]' info:)"
    done
}

"$import" -window root "$work/before.png"
measure "$work/before.png" >"$work/before.txt"
while read -r aqua dark; do
    [ "$dark" -eq 0 ] || fail "text in a result label before calculating: $(cat "$work/before.txt")"
done <"$work/before.txt"

xdotool type --delay 40 47
xdotool key alt+c

painted=no
for _ in $(seq 50); do
    sleep 0.1
    "$import" -window root "$work/after.png"
    measure "$work/after.png" >"$work/after.txt"
    painted=yes
    while read -r aqua dark; do
        if [ "$aqua" -lt 150 ] || [ "$dark" -lt 10 ]; then
            painted=no
        fi
    done <"$work/after.txt"
    [ "$painted" = yes ] && break
done
[ "$painted" = yes ] || fail "no results painted after 47 and Alt+C (aqua dark per row: $(tr '\n' ',' <"$work/after.txt"))"

if [ -n "$keep" ]; then
    "$convert" "$work/after.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$keep"
fi

# Waits up to 30 s for the program to end and sets `status` to its exit
# status, or to nothing if it runs on.
await_end() {
    status=""
    for _ in $(seq 300); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid" && status=0 || status=$?
            program_pid=""
            break
        fi
        sleep 0.1
    done
}

xdotool key alt+o
await_end
[ -n "$status" ] || fail "the program did not end on Alt+O"
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

# Another client destroys the window (as a task manager may): the program must
# not run on without a window.
start_program "$program"
xdotool windowclose "$window"
await_end
[ -n "$status" ] || fail "the program ran on after its window was destroyed by another client"
[ "$status" -eq 0 ] ||
    fail "the program ended with status $status after its window was destroyed: $(cat "$work/program.log")"
echo "aqua and dark pixels per result row before: $(tr "\n" "," <"$work/before.txt") after: $(tr "\n" "," <"$work/after.txt")"
echo "results painted after 47 and Alt+C; Alt+O ended the program with status 0"
echo "the window destroyed by another client ended the program with status 0"
