#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# The real program started under a file-size limit (ulimit -f) ignores
# SIGXFSZ once it is up, so that a save past the limit fails with EFBIG and
# says so in its box instead of ending the program (status 153) with the
# kept curves and the input lost. The export's own test drives that save
# through the same start-up, without ignoring the signal itself.
#
#   file_size_limit_test.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

(
    ulimit -f 1
    export HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
    exec "$program" </dev/null >"$work/out" 2>"$work/err"
) &
pid=$!

# SIGXFSZ is signal 25: bit 24 of the mask of ignored signals.
ignored=no
for _ in $(seq 1 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "FAIL: the program ended with status $? before it was up: $(cat "$work/err")" >&2
        pid=""
        exit 1
    fi
    mask=$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$mask" ] && (((16#$mask >> 24) & 1)); then
        ignored=yes
        break
    fi
    sleep 0.1
done

if [ "$ignored" != yes ]; then
    echo "FAIL: the running program does not ignore SIGXFSZ (SigIgn $mask)" >&2
    exit 1
fi
echo "ok: SIGXFSZ ignored under ulimit -f"
