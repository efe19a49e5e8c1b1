#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
#
# Instructions from exec to the first paint and to the idle event loop, for
# Sorvane and the floor program (a bare Qt Widgets window), counted by
# callgrind. Unlike times, the counts do not move with the machine's load.
#
#   bench/startup/instructions.sh BUILD_DIR
#
# Each program runs under valgrind --tool=callgrind with the marks library
# (startup_marks.cpp) preloaded: it has callgrind dump the counts at the
# first image sent to the X server and when the main thread first finds
# nothing to do, then ends the program. Runs take a few seconds each.
#
# Environment:
#   INSTRUCTION_RUNS=3  runs of each program, interleaved
#   SORVANE_BIN=...     the program to count (default BUILD_DIR/ui/sorvane)
#   KEEP=DIR            keep the callgrind outputs in DIR
# When DISPLAY and run_env are set by the caller (run.sh sources this file
# with INSTRUCTIONS_SOURCED=1), its X server and session are used; otherwise
# an Xvfb of its own is started.
set -euo pipefail

# count_instructions BUILD WORK: prints the table; needs DISPLAY and run_env.
count_instructions() {
    local build=$1 work=$2
    local marks=$build/bench/startup/sorvane-startup-marks.so
    local floor=$build/bench/startup/sorvane-startup-floor
    local sorvane=${SORVANE_BIN:-$build/ui/sorvane}
    local runs=${INSTRUCTION_RUNS:-3}
    if ! command -v valgrind >/dev/null; then
        echo "instructions: valgrind is not installed (apt-get install valgrind); left out"
        return 0
    fi
    [ -f "$marks" ] || { echo "instructions: no $marks (valgrind's headers were missing at configure); left out"; return 0; }
    local -A bin=([sorvane]=$sorvane [floor]=$floor)
    local p r dir out
    mkdir -p "$work/callgrind"
    for r in $(seq 1 "$runs"); do
        for p in sorvane floor; do
            [ -x "${bin[$p]}" ] || continue
            dir=$work/callgrind/$p.$r
            mkdir -p "$dir"
            "${run_env[@]}" LD_PRELOAD="$marks" timeout 300 valgrind --tool=callgrind \
                --callgrind-out-file="$dir/out.%p" "${bin[$p]}" >"$dir/log" 2>&1 || true
            # The first paint and idle dumps are parts 1 and 2 of the program's
            # own file; children that Qt or D-Bus fork write files of their own.
            out=$(grep -l '^desc: Trigger: Client Request: first paint' "$dir"/out.* 2>/dev/null | head -n1 || true)
            local paint=- idle=-
            if [ -n "$out" ]; then
                paint=$(sed -n 's/^summary: //p' "$out")
                local rest=${out%.1}.2
                [ -f "$rest" ] && idle=$((paint + $(sed -n 's/^summary: //p' "$rest")))
            fi
            echo "$paint $idle" >>"$work/callgrind/$p"
            printf '.' >&2
        done
    done
    printf '\n' >&2
    [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp -r "$work/callgrind" "$KEEP"/

    echo
    echo "instructions from exec (callgrind, $runs runs each; millions)"
    printf '%-26s%-34s%-34s\n' "" "to first paint" "to idle loop"
    printf '%-26s%-34s%-34s\n' "" "median [min .. max] spread" "median [min .. max] spread"
    # figures FILE COLUMN -> "median min max" in millions, or "- - -"
    figures() {
        awk -v c="$2" '$c != "-" { print $c }' "$1" | sort -n | awk '
            { v[NR] = $1 / 1e6 }
            END {
                if (NR == 0) { print "- - -"; exit }
                m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                printf "%.3f %.3f %.3f\n", m, v[1], v[NR]
            }'
    }
    local -A med
    local col label m lo hi cell
    for p in sorvane floor; do
        [ -f "$work/callgrind/$p" ] || continue
        printf '%-26s' "$p"
        for col in 1 2; do
            read -r m lo hi <<<"$(figures "$work/callgrind/$p" "$col")"
            med[$p.$col]=$m
            if [ "$m" = - ]; then
                cell="-"
            else
                cell=$(awk -v m="$m" -v lo="$lo" -v hi="$hi" \
                    'BEGIN { printf "%.2f [%.2f .. %.2f] %.2f%%", m, lo, hi, 100 * (hi - lo) / m }')
            fi
            printf '%-34s' "$cell"
        done
        echo
    done
    for col in 1 2; do
        label=$([ "$col" = 1 ] && echo "to first paint" || echo "to idle loop")
        m=$(awk -v a="${med[sorvane.$col]:--}" -v b="${med[floor.$col]:--}" \
            'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.3f", a / b }')
        printf 'sorvane / floor, %-16s %s\n' "$label" "$m"
        [ "$col" = 1 ] && INSTR_PAINT_RATIO=$m
    done
    # For run.sh's targets.
    INSTR_PAINT_SORVANE=${med[sorvane.1]:--}
    INSTR_PAINT_FLOOR=${med[floor.1]:--}
    return 0
}

if [ "${INSTRUCTIONS_SOURCED:-}" != 1 ]; then
    # shellcheck source=bench/startup/session.sh
    . "$(dirname "$0")/session.sh"
    [ $# -eq 1 ] || { sed -n '5,22p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
    BUILD=$(cd "$1" && pwd)
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
    exec </dev/null
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-instructions.XXXXXX")
    XVFB_PID=""
    cleanup() {
        if [ -n "$XVFB_PID" ]; then
            kill "$XVFB_PID" 2>/dev/null || true
            wait "$XVFB_PID" 2>/dev/null || true
        fi
        rm -rf "$WORK"
    }
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    start_plain_session "$WORK" "$WORK/xvfb.log"
    # One start of each outside valgrind first, as run.sh's warm-up does, so
    # that caches a first start writes under the home are in place.
    for b in "${SORVANE_BIN:-$BUILD/ui/sorvane}" "$BUILD/bench/startup/sorvane-startup-floor"; do
        "${run_env[@]}" LD_PRELOAD="$BUILD/bench/startup/sorvane-startup-marks.so" timeout 20 "$b" \
            >/dev/null 2>&1 || true
    done
    echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
    count_instructions "$BUILD" "$WORK"
fi
