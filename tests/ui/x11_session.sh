# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# What the tests of the real program in a real X server share: a work
# folder and clean-up, an Xvfb of their own, and the program's main window
# with the keyboard focus. Sourced, not run; the caller has `set -euo pipefail`.
#
#   . "$(dirname "$0")/x11_session.sh"
#   start_xvfb 1024x768x24          # exports DISPLAY
#   start_program "$program"        # sets program_pid and window
#
# `fail MESSAGE` ends the test; $work is removed and both processes are
# stopped on exit.

work=$(mktemp -d)
# The program's settings (the response window's choices) go to the work
# folder: a test never reads or changes the user's, and starts as a first run.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
program_pid=""

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Xvfb chooses a free display and writes its number once it accepts clients.
start_xvfb() { # screen geometry, e.g. 1024x768x24
    local display_fd
    exec {display_fd}>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec {display_fd}>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display number"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset QT_QPA_PLATFORM
}

# Starts the program (with the environment given before it, e.g.
# `start_program env XDG_CURRENT_DESKTOP=GNOME "$program"`) and waits for its
# main window, captioned Sorvane, to have the keyboard focus: keys go to the
# focused window.
start_program() {
    "$@" </dev/null >"$work/program.log" 2>&1 &
    program_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorvane$' | head -n 1) ||
        fail "no window captioned Sorvane appeared"
    [ -n "$window" ] || fail "no window captioned Sorvane appeared"
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
        xdotool windowfocus "$window" 2>/dev/null || true
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] ||
        fail "the window never got the keyboard focus"
}
