#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# The program started where no display can be opened ends with one line that
# names the display it tried and status 1: no abort, no core dump, no advice
# to reinstall.
#
#   no_display_test.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A display number no X server serves: neither a socket nor a lock file.
absent=99
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do
    absent=$((absent + 1))
done

# expect NAME EXPECTED-LINE VAR=VALUE...   (a bare VAR unsets it)
expect() {
    local name=$1 line=$2
    shift 2
    local setting unset=() set=()
    for setting in "$@"; do
        case "$setting" in
        *=*) set+=("$setting") ;;
        *) unset+=(-u "$setting") ;;
        esac
    done
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${unset[@]}" "${set[@]}" \
        timeout 20 "$program" </dev/null >"$work/out" 2>"$work/err"
    local status=$?
    local problem=""
    if [ "$status" -ne 1 ]; then
        problem="ended with status $status, not 1"
    elif [ -s "$work/out" ]; then
        problem="wrote to the output: $(cat "$work/out")"
    elif [ "$(cat "$work/err")" != "$line" ] || [ "$(wc -l <"$work/err")" -ne 1 ]; then
        problem="wrote [$(cat "$work/err")], not the one line [$line]"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: $name: $problem" >&2
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

expect "without DISPLAY" \
    'sorvane: no display could be opened: DISPLAY is not set'
expect "with DISPLAY naming a display no server serves" \
    "sorvane: no display could be opened: X display \":$absent\" (DISPLAY)" "DISPLAY=:$absent"
expect "with an empty DISPLAY" \
    'sorvane: no display could be opened: X display "" (DISPLAY)' "DISPLAY="
expect "with control characters in DISPLAY, written as escapes" \
    'sorvane: no display could be opened: X display "\x1b[2J:7" (DISPLAY)' $'DISPLAY=\e[2J:7'
# What the command line escapes is escaped here too: an 8-bit CSI byte, the
# C1 control U+009B (CSI in UTF-8), a right-to-left override, a backslash.
expect "with a raw 0x9b byte in DISPLAY" \
    'sorvane: no display could be opened: X display "\x9b2J:7" (DISPLAY)' $'DISPLAY=\x9b2J:7'
expect "with U+009B in DISPLAY" \
    'sorvane: no display could be opened: X display "\u009b2J:7" (DISPLAY)' $'DISPLAY=\xc2\x9b2J:7'
expect "with U+202E in DISPLAY" \
    'sorvane: no display could be opened: X display "\u202e7:" (DISPLAY)' $'DISPLAY=\xe2\x80\xae7:'
expect "with a backslash in DISPLAY" \
    'sorvane: no display could be opened: X display "a\\x1b:7" (DISPLAY)' 'DISPLAY=a\x1b:7'
expect "with an unknown platform" \
    'sorvane: no display could be opened: window platform "nonsense" (QT_QPA_PLATFORM) is unknown or could not start' \
    "QT_QPA_PLATFORM=nonsense" "DISPLAY=:$absent"
expect "with a list of platforms, each named" \
    "sorvane: no display could be opened: WAYLAND_DISPLAY is not set; X display \":$absent\" (DISPLAY)" \
    "QT_QPA_PLATFORM=wayland;xcb" "DISPLAY=:$absent"

[ "$failures" -eq 0 ]
