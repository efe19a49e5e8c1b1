#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# Runs tst_wayland_maximize on Qt's Wayland platform inside a headless weston
# of its own (Debian's weston and qt6-wayland), in a runtime folder of its
# own.
#
#   wayland_maximize_test.sh TEST_PROGRAM
set -euo pipefail

test_program=$1
for tool in weston; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (weston)" >&2; exit 1; }
done
plugins=$(find /usr/lib/*/qt6/plugins/platforms -name 'libqwayland-generic.so' 2>/dev/null | head -n 1)
[ -n "$plugins" ] || { echo "FAIL: Qt's Wayland platform is missing (qt6-wayland)" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    [ -n "$weston_pid" ] && wait "$weston_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

# -i 0: no idle time-out, so the output is never blanked during the test.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=sorvane-test -i 0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/sorvane-test" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
    sleep 0.1
done
[ -S "$runtime/sorvane-test" ] || { echo "FAIL: weston did not start" >&2; exit 1; }

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=sorvane-test QT_QPA_PLATFORM=wayland \
    "$test_program"
