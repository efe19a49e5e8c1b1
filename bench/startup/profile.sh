#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# Where Sorvane's start-up goes: one profile of one start, under its own Xvfb.
#
#   bench/startup/profile.sh BUILD_DIR
#
# Prints, for the program at BUILD_DIR/ui/sorvane (or SORVANE_BIN):
#   - the probe's figures and the shared libraries mapped once it is shown;
#   - the plugins and libraries Qt loads at run time (QT_DEBUG_PLUGINS);
#   - the fonts it resolves, one line per match (qt.text.font.match);
#   - its resident memory by mapping (/proc/PID/smaps), largest first;
#   - with valgrind installed, the instructions it executes from exec to its
#     first paint and to the idle event loop, and the functions that cost the
#     most of them to the first paint, inclusive (callgrind, stopped by the
#     marks library as in instructions.sh).
# Instruction counts hardly change with the machine's load, so they are the
# figure to compare a change with; wall-clock times are not.
#
# Environment:
#   SORVANE_BIN=...  the program to profile (the floor program too:
#                    BUILD_DIR/bench/startup/sorvane-startup-floor)
#   EXTRA_ENV="..."  variables for the program, e.g. "XDG_CURRENT_DESKTOP=GNOME"
#                    to see what a GTK-based desktop makes Qt load
#   TOP=25           lines of the memory and function lists
#   KEEP=DIR         keep the callgrind output and the logs in DIR
set -euo pipefail
# shellcheck source=bench/startup/session.sh
. "$(dirname "$0")/session.sh"

[ $# -eq 1 ] || { sed -n '4,26p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
PROBE=$BUILD/bench/startup/sorvane-startup-probe
PROGRAM=${SORVANE_BIN:-$BUILD/ui/sorvane}
TOP=${TOP:-25}
read -r -a EXTRA_ENV_ARRAY <<<"${EXTRA_ENV:-}"
[ -x "$PROBE" ] || { echo "no probe at $PROBE" >&2; exit 2; }
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
exec </dev/null

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-profile.XXXXXX")
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if [ -n "${KEEP:-}" ]; then
        mkdir -p "$KEEP" && cp "$WORK"/*.log "$WORK"/callgrind.out* "$KEEP"/ 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The plain session of run.sh, plus EXTRA_ENV.
start_plain_session "$WORK" "$WORK/xvfb.log"
run_env+=("${EXTRA_ENV_ARRAY[@]}")

section() { printf '\n== %s\n' "$*"; }

section "program: $PROGRAM ${EXTRA_ENV:-}"
"${run_env[@]}" "$PROBE" -- "$PROGRAM" >/dev/null 2>&1 || true # warm-up
"${run_env[@]}" "$PROBE" --list-libs -- "$PROGRAM" >"$WORK/probe.out" 2>"$WORK/probe.log" || true
cat "$WORK/probe.out"
section "shared libraries mapped once shown"
sed -n 's/^lib //p' "$WORK/probe.log" | sed 's|^/usr/lib/x86_64-linux-gnu/||' | tr '\n' ' ' | fold -s -w 100
echo

section "plugins and libraries Qt loads at run time"
"${run_env[@]}" QT_DEBUG_PLUGINS=1 "$PROBE" -- "$PROGRAM" >/dev/null 2>"$WORK/plugins.log" || true
grep -E 'loaded library' "$WORK/plugins.log" | grep -v 'unloaded' |
    sed -E 's/.*"([^"]*)" loaded library.*/  \1/' || echo "  (none)"

section "fonts matched (family, weight, pixel size), in order"
"${run_env[@]}" QT_LOGGING_RULES='qt.text.font.match=true' "$PROBE" -- "$PROGRAM" \
    >/dev/null 2>"$WORK/fonts.log" || true
awk '
    /QFontDatabasePrivate::match/ { family = ""; weight = ""; size = "" }
    /^    family: / { sub(/^    family: /, ""); sub(/ \[.*/, ""); family = $0 }
    /^    weight: / { weight = $2; sub(/,$/, "", weight) }
    /^    pixelSize: / { size = $2 }
    /found a match/ { printf "  %-28s weight %-4s %s px\n", family, weight, size; n++ }
    END { printf "  %d matches\n", n }
' "$WORK/fonts.log"

section "resident memory by mapping, kB (anonymous part in brackets)"
"${run_env[@]}" "$PROGRAM" >/dev/null 2>&1 &
APP_PID=$!
sleep 1.5
if [ -r "/proc/$APP_PID/smaps" ]; then
    grep -E '^(Rss|Anonymous|Shared_Clean|Private_Clean|Private_Dirty):' "/proc/$APP_PID/smaps_rollup" |
        awk '{ printf "  %s %s kB", $1, $2 } END { print "" }'
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]" }
        /^Rss:/ { rss[name] += $2 }
        /^Anonymous:/ { anon[name] += $2 }
        END { for (n in rss) if (rss[n] > 0) printf "%8d [%6d] %s\n", rss[n], anon[n], n }
    ' "/proc/$APP_PID/smaps" | sort -rn | head -n "$TOP" | sed 's|/usr/lib/x86_64-linux-gnu/||'
fi
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=""

if ! command -v valgrind >/dev/null; then
    section "instructions: valgrind is not installed (apt-get install valgrind)"
    exit 0
fi
MARKS=$BUILD/bench/startup/sorvane-startup-marks.so
[ -f "$MARKS" ] || { section "instructions: no $MARKS (configure with valgrind installed)"; exit 0; }
section "instructions from exec to the first paint and to the idle loop (callgrind)"
# The marks library (startup_marks.cpp) has callgrind dump at the first image
# sent to the X server and when the event loop first has nothing to do, and
# ends the program there, so every run stops at the same point.
mkdir -p "$WORK/cg"
"${run_env[@]}" LD_PRELOAD="$MARKS" timeout 300 valgrind --tool=callgrind \
    --callgrind-out-file="$WORK/cg/callgrind.out.%p" "$PROGRAM" >/dev/null 2>"$WORK/callgrind.log" || true
paint_file=$(grep -l '^desc: Trigger: Client Request: first paint' "$WORK"/cg/callgrind.out.* 2>/dev/null | head -n1 || true)
if [ -z "$paint_file" ]; then
    echo "  callgrind reached no first paint; see its log:" >&2
    tail -n 5 "$WORK/callgrind.log" >&2
    exit 1
fi
cp "$WORK"/cg/callgrind.out.* "$WORK"/ 2>/dev/null || true
paint=$(sed -n 's/^summary: //p' "$paint_file")
rest=$(sed -n 's/^summary: //p' "${paint_file%.1}.2" 2>/dev/null || echo 0)
echo "  to the first paint: $paint instructions"
echo "  to the idle loop:   $((paint + rest)) instructions"
echo "  most costly to the first paint, inclusive:"
callgrind_annotate --inclusive=yes "$paint_file" 2>/dev/null |
    awk '/^-+$/ { rule++ ; next } rule >= 4 && NF' |
    grep -v -E '\?\?\?:0x[0-9a-f]+ |\(below main\)|libc_start|_dl_start_user|PROGRAM TOTALS|file:function' |
    grep -v -E '\([1-9][0-9]{2}\.[0-9]+%\)' | # recursion counted more than once
    head -n "$TOP" | cut -c1-150
