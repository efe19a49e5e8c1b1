#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# Does a change alter one pixel of the window? Dumps Sorvane's window with
# xwd, as it opens, after typing 47 and Alt+C, and after typing 99999 and
# Alt+C (out of range: the warning shows), for one or two builds of the
# program, under an Xvfb of its own.
#
#   bench/startup/pixels.sh PROGRAM [OTHER_PROGRAM]
#
# With one program it prints the checksums of the window's pixels in each
# state; with two it compares them and exits 1 if they differ, with the count
# of differing pixels. The text cursor blinks, so each state is dumped six
# times over 1.5 s and compared as the set of distinct images (cursor shown,
# cursor hidden). KEEP=DIR keeps the images as PNG files.
set -euo pipefail
# shellcheck source=bench/startup/session.sh
. "$(dirname "$0")/session.sh"

[ $# -ge 1 ] && [ $# -le 2 ] || { sed -n '5,18p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
for tool in Xvfb xwd xdotool convert compare; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
exec </dev/null
WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-pixels.XXXXXX")
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$WORK"/*.png "$KEEP"/ 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
start_plain_session "$WORK" "$WORK/xvfb.log"

# dump_state LABEL WINDOW: the distinct images of the window over 1.5 s,
# one PNG per distinct image, named by its pixels' checksum.
dump_state() {
    local label=$1 window=$2 i sum
    for i in 1 2 3 4 5 6; do
        "${run_env[@]}" xwd -silent -id "$window" >"$WORK/dump.xwd"
        convert "xwd:$WORK/dump.xwd" "$WORK/dump.png"
        sum=$(convert "$WORK/dump.png" rgb:- | md5sum | cut -c1-12)
        [ -f "$WORK/$label.$sum.png" ] || cp "$WORK/dump.png" "$WORK/$label.$sum.png"
        sleep 0.25
    done
}

# shoot TAG PROGRAM: dumps the window at start, after 47, Alt+C and after
# 99999, Alt+C.
shoot() {
    local tag=$1 program=$2 window
    "${run_env[@]}" "$program" >"$WORK/$tag.log" 2>&1 &
    APP_PID=$!
    window=$("${run_env[@]}" xdotool search --sync --onlyvisible --pid "$APP_PID" | head -n1)
    sleep 0.5
    dump_state "$tag.start" "$window"
    "${run_env[@]}" xdotool windowfocus --sync "$window"
    "${run_env[@]}" xdotool key --window "$window" ctrl+a 4 7 alt+c
    sleep 0.5
    dump_state "$tag.after-47-alt-c" "$window"
    "${run_env[@]}" xdotool key --window "$window" ctrl+a 9 9 9 9 9 alt+c
    sleep 0.5
    dump_state "$tag.after-99999-alt-c" "$window"
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
}

states() { # TAG STATE: the checksums of the distinct images, sorted
    (cd "$WORK" && ls "$1.$2".*.png | sed -E "s/^$1\.$2\.(.*)\.png$/\1/" | sort | tr '\n' ' ')
}

shoot a "$1"
for state in start after-47-alt-c after-99999-alt-c; do
    echo "$1 $state: $(states a $state)"
done
[ $# -eq 2 ] || exit 0
shoot b "$2"
status=0
for state in start after-47-alt-c after-99999-alt-c; do
    echo "$2 $state: $(states b $state)"
    if [ "$(states a $state)" = "$(states b $state)" ]; then
        echo "  $state: the same pixels"
    else
        status=1
        first_a=$(ls "$WORK"/a.$state.*.png | head -n1)
        first_b=$(ls "$WORK"/b.$state.*.png | head -n1)
        diff=$(compare -metric AE "$first_a" "$first_b" null: 2>&1 || true)
        echo "  $state: DIFFERENT ($diff pixels differ between the first images)"
    fi
done
exit $status
