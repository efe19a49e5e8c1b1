#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# What a screen reader learns from the real program: in a private D-Bus
# session of its own, with the accessibility bus started there, the program
# runs under Xvfb with Qt's AT-SPI bridge on; atspi_dump.py reads the
# window's accessible objects and the events they send while 47, Alt+C and
# 99999, Alt+C are typed, prints them and checks them.
#
#   atspi_test.sh PROGRAM
set -euo pipefail

program=$1
here=$(dirname "$0")

# Debian's Python, where python3-pyatspi installs: another python3 earlier on
# PATH would not find it.
python=/usr/bin/python3

if [ -z "${SORVANE_ATSPI_SESSION:-}" ]; then
    for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher "$python"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
    done
    "$python" -c 'import pyatspi' || { echo "FAIL: python3-pyatspi is missing" >&2; exit 1; }
    # No session bus of the caller's is used or left behind.
    exec env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS SORVANE_ATSPI_SESSION=1 \
        dbus-run-session -- "$0" "$@"
fi

# shellcheck source=tests/ui/x11_session.sh
. "$here/x11_session.sh"
launcher_pid=""
stop_launcher() {
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
    cleanup
}
trap stop_launcher EXIT

start_xvfb 1024x768x24
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
"$python" "$here/atspi_dump.py" "$program_pid" "$window" || fail "see above; program output: $(cat "$work/program.log")"
echo "the input, the seven results and the range warning are told to assistive technology"
