# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# Sourced by run.sh and profile.sh: the X server and the plain session every
# measured program runs in.
#
# start_plain_session WORK LOG starts Xvfb on a free display (no window
# manager, not reset between clients, so caches that desktop programs keep
# on the root window survive the warm-up), and sets DISPLAY, XVFB_PID and
# run_env: `env -i` with this display, a private home and runtime folder
# under WORK, no desktop session variables and no session bus.
start_plain_session() {
    local work=$1 log=$2
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$work/display" >"$log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || { cat "$log" >&2; exit 1; }
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=:$(head -n1 "$work/display")
    run_env=(env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home"
        XDG_RUNTIME_DIR="$work/runtime" LANG="${LANG:-C.UTF-8}")
}
