#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# The frequency-response window in a real X server, opened as a user opens
# it: type 47, Alt+C, right-click on the schematic and choose the first item
# of the menu. Checks that Qt Charts and the module are mapped only once the
# window is open, that the window is titled after the design, that closing
# it leaves the program running, and that Alt+O still ends it with status 0.
#
#   x11_response_test.sh PROGRAM [SCREENSHOT.png]
#
# With a second argument, the response window is saved there.
set -euo pipefail

program=$1
keep=${2:-}
# shellcheck source=tests/ui/x11_session.sh
. "$(dirname "$0")/x11_session.sh"

import=/usr/bin/import
[ -x "$import" ] || fail "ImageMagick's $import is missing"

start_xvfb 1280x800x24
start_program "$program"

charting() { grep -oE '/lib(Qt6Charts|sorvane-response)[^/]*\.so[^/]*$' "/proc/$program_pid/maps" | sort -u || true; }
[ -z "$(charting)" ] || fail "loaded before the window was opened: $(charting | tr '\n' ' ')"

xdotool type --delay 40 47
xdotool key alt+c
sleep 0.5

# The schematic: 273 x 217 pixels at (368, 80) of the 647 x 302 client area,
# which lies below the menu bar.
eval "$(xdotool getwindowgeometry --shell "$window")"
client_x=$X
client_y=$((Y + HEIGHT - 302))
xdotool mousemove $((client_x + 368 + 130)) $((client_y + 80 + 100))
sleep 0.2
xdotool click 3
menu=""
for _ in $(seq 50); do
    menu=$(xdotool search --onlyvisible --class 'sorvane' 2>/dev/null | grep -v "^$window\$" | head -n 1) || true
    [ -n "$menu" ] && break
    sleep 0.1
done
[ -n "$menu" ] || fail "no context menu appeared on a right-click on the schematic"
# The first item lies just below and right of where the menu opened.
xdotool mousemove_relative 30 10
sleep 0.2
xdotool click 1

response=$(timeout 20 xdotool search --sync --onlyvisible --name '^Frequency response - R1 = R3 = 47 kΩ$' |
    head -n 1) || fail "no window titled 'Frequency response - R1 = R3 = 47 kΩ' appeared"
[ -n "$response" ] || fail "the response window did not appear"
mapped=$(charting)
echo "$mapped" | grep -q Qt6Charts || fail "Qt Charts is not mapped with the window open"
echo "$mapped" | grep -q sorvane-response || fail "the module is not mapped with the window open"

if [ -n "$keep" ]; then
    sleep 1
    "$import" -window "$response" "$keep"
fi

# Closing the response window alone leaves the program running.
for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$response" ] && break
    xdotool windowfocus "$response" 2>/dev/null || true
    sleep 0.1
done
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Frequency response' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name '^Frequency response' >/dev/null 2>&1 ||
    fail "Escape did not close the response window"
kill -0 "$program_pid" 2>/dev/null || fail "closing the response window ended the program"

for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.1
done
xdotool key alt+o
status=""
for _ in $(seq 300); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        wait "$program_pid" && status=0 || status=$?
        break
    fi
    sleep 0.1
done
program_pid=""
[ -n "$status" ] || fail "the program did not end on Alt+O"
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
echo "right-click on the schematic, first item: the response window opened and loaded: $(echo "$mapped" | tr '\n' ' ')"
echo "Escape closed it alone; Alt+O ended the program with status 0"
