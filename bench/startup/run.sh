#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# Start-up benchmark: Sorvane side by side with the floor (a bare Qt Widgets
# window, bench/startup/floor.cpp), xcalc and galculator.
#
#   bench/startup/run.sh BUILD_DIR        (./dev startup-bench does the build)
#
# Starts its own Xvfb (no window manager), then launches each program over and
# over, interleaved (sorvane, xcalc, galculator, sorvane, ...), with
# sorvane-startup-probe, which times the window from the X server's events and
# reads the memory and the shared libraries of the process. Then counts the
# instructions of Sorvane and the floor to the first paint and to the idle
# loop under callgrind (instructions.sh). Prints medians with min and max, the
# ratios of Sorvane to each peer and the targets.
#
# Environment:
#   RUNS=11          counted runs of each program (after WARMUP rounds)
#   WARMUP=1         rounds that are run but not counted
#   SORVANE_BIN=...  the program to measure (default BUILD_DIR/ui/sorvane)
#   PROGRAMS="sorvane floor xcalc galculator"   which programs to run
#   INSTRUCTION_RUNS=3  callgrind runs of Sorvane and the floor (0: none)
#   PROBE_ARGS=...   extra options for every probe run (e.g. --settle-ms 800)
#   KEEP_RESULTS=DIR keep the raw probe lines and logs in DIR
set -euo pipefail
# shellcheck source=bench/startup/session.sh
. "$(dirname "$0")/session.sh"

usage() {
    sed -n '4,24p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}
[ $# -eq 1 ] || usage
BUILD=$(cd "$1" && pwd)
PROBE=$BUILD/bench/startup/sorvane-startup-probe
SORVANE_BIN=${SORVANE_BIN:-$BUILD/ui/sorvane}
RUNS=${RUNS:-11}
WARMUP=${WARMUP:-1}
PROGRAMS=${PROGRAMS:-sorvane floor xcalc galculator}
read -r -a EXTRA <<<"${PROBE_ARGS:-}"

[ -x "$PROBE" ] || { echo "no probe at $PROBE (build with -DSORVANE_BUILD_BENCHMARKS=ON)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-startup.XXXXXX")
XVFB_PID=""
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if [ -n "${KEEP_RESULTS:-}" ]; then
        mkdir -p "$KEEP_RESULTS" && cp -r "$WORK"/results "$WORK"/logs "$KEEP_RESULTS"/ 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
exec </dev/null

# --- the programs --------------------------------------------------------
declare -A CMD MATCH PROBEOPT
CMD[sorvane]=$SORVANE_BIN
MATCH[sorvane]=Sorvane
# Alt+C on a valid value repaints the result labels; "100" replaces the "0"
# the field opens with, so that the labels get texts.
PROBEOPT[sorvane]="--click --click-text 100"
CMD[floor]=$BUILD/bench/startup/sorvane-startup-floor
MATCH[floor]="Qt floor"
PROBEOPT[floor]=""
CMD[xcalc]=$(command -v xcalc || true)
MATCH[xcalc]=xcalc
PROBEOPT[xcalc]=""
CMD[galculator]=$(command -v galculator || true)
MATCH[galculator]=galculator
PROBEOPT[galculator]=""

ACTIVE=()
for p in $PROGRAMS; do
    if [ -n "${CMD[$p]:-}" ] && [ -x "${CMD[$p]}" ]; then
        ACTIVE+=("$p")
    else
        echo "note: $p not found (${CMD[$p]:-not installed}); it is left out" >&2
    fi
done
[ ${#ACTIVE[@]} -gt 0 ] || { echo "nothing to measure" >&2; exit 2; }

# --- the X server -----------------------------------------------------------
mkdir -p "$WORK/results" "$WORK/logs"
# Every program gets the same plain session; the home is kept for the whole
# benchmark, so the warm-up fills the caches the counted runs use.
start_plain_session "$WORK" "$WORK/logs/xvfb.log"

probe_once() { # program, round, counted(0/1)
    local p=$1 round=$2 counted=$3 line rc=0
    # shellcheck disable=SC2086
    line=$("${run_env[@]}" "$PROBE" --match "${MATCH[$p]}" ${PROBEOPT[$p]} "${EXTRA[@]}" \
        -- "${CMD[$p]}" 2>"$WORK/logs/$p.$round.log") || rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "run $round of $p failed (probe exit $rc): $line" >&2
        tail -n 5 "$WORK/logs/$p.$round.log" >&2 || true
    fi
    if [ "$counted" = 1 ]; then
        if [ "$rc" -eq 0 ]; then
            echo "$line" >>"$WORK/results/$p"
        else
            echo "$line" >>"$WORK/results/$p.failed"
        fi
    fi
}

echo "Start-up benchmark on $DISPLAY (Xvfb, no window manager), $WARMUP warm-up and $RUNS counted runs each, interleaved"
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for p in "${ACTIVE[@]}"; do
    case $p in
    sorvane) echo "  sorvane:    ${CMD[$p]} (Qt $(dpkg-query -W -f='${Version}' libqt6widgets6 2>/dev/null || echo '?'))" ;;
    floor) echo "  floor:      ${CMD[$p]} (QApplication and one 647 x 302 QLabel)" ;;
    xcalc) echo "  xcalc:      ${CMD[$p]} (x11-apps $(dpkg-query -W -f='${Version}' x11-apps 2>/dev/null || echo '?'))" ;;
    galculator) echo "  galculator: ${CMD[$p]} ($(dpkg-query -W -f='${Version}' galculator 2>/dev/null || echo '?'))" ;;
    esac
done

total=$((WARMUP + RUNS))
for round in $(seq 1 "$total"); do
    counted=0
    [ "$round" -gt "$WARMUP" ] && counted=1
    for p in "${ACTIVE[@]}"; do
        probe_once "$p" "$round" "$counted"
    done
    printf '.' >&2
done
printf '\n' >&2
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

# --- the figures ------------------------------------------------------------
# values KEY PROGRAM: the figures of one key, one per counted run, sorted
values() {
    [ -f "$WORK/results/$2" ] || return 0
    tr ' ' '\n' <"$WORK/results/$2" | sed -n "s/^$1=//p" | awk '$1 >= 0' | sort -g
}
# stat KEY PROGRAM SCALE -> "median min max n" (scaled) or "- - - 0"
stat() {
    values "$1" "$2" | awk -v s="$3" '
        { v[NR] = $1 / s }
        END {
            if (NR == 0) { print "- - - 0"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.6g %.6g %.6g %d\n", m, v[1], v[NR], NR
        }'
}
median() { stat "$1" "$2" "${3:-1}" | cut -d' ' -f1; }

METRICS=("map_ms|time to mapped window (ms)|1|%.1f"
    "paint_ms|time to first paint (ms)|1|%.1f"
    "cpu_ms|CPU time to first paint (ms)|1|%.1f"
    "wait_ms|waiting for a CPU meanwhile (ms)|1|%.1f"
    "rss_kb|resident memory (MiB)|1024|%.1f"
    "hwm_kb|peak resident memory (MiB)|1024|%.1f"
    "libs|shared libraries mapped|1|%.0f"
    "click_ms|Alt+C to result repaint (ms)|1|%.0f"
    "click_rx_ms|  same, probe clock (ms)|1|%.2f")

echo
printf '%-34s' "median [min .. max]"
for p in "${ACTIVE[@]}"; do printf "%-24s" "$p"; done
echo
for m in "${METRICS[@]}"; do
    IFS='|' read -r key label scale fmt <<<"$m"
    any=0
    for p in "${ACTIVE[@]}"; do [ -n "$(values "$key" "$p")" ] && any=1; done
    [ "$any" = 1 ] || continue
    printf '%-34s' "$label"
    for p in "${ACTIVE[@]}"; do
        read -r med lo hi n <<<"$(stat "$key" "$p" "$scale")"
        if [ "$n" = 0 ]; then
            printf '%-24s' "-"
        else
            # shellcheck disable=SC2059
            printf '%-24s' "$(printf "$fmt [$fmt .. $fmt]" "$med" "$lo" "$hi")"
        fi
    done
    echo
done
printf '%-34s' "counted runs (failed)"
for p in "${ACTIVE[@]}"; do
    ok=0 bad=0
    [ -f "$WORK/results/$p" ] && ok=$(wc -l <"$WORK/results/$p")
    [ -f "$WORK/results/$p.failed" ] && bad=$(wc -l <"$WORK/results/$p.failed")
    printf '%-24s' "$ok ($bad)"
done
echo

has() { [[ " ${ACTIVE[*]} " == *" $1 "* ]] && [ -f "$WORK/results/$1" ]; }

busy=""
for p in "${ACTIVE[@]}"; do
    has "$p" || continue
    w=$(median wait_ms "$p")
    m=$(median map_ms "$p")
    if awk -v w="$w" -v m="$m" 'BEGIN { exit !(w != "-" && m != "-" && w > 0.2 * m) }'; then
        busy="$busy $p"
    fi
done
if [ -n "$busy" ]; then
    echo "note: other work on the machine held back$busy for over a fifth of the time to the map;"
    echo "      their wall-clock times are longer than on an idle machine (the CPU times are not)"
fi

if has sorvane; then
    missed=$(grep -c 'click_ms=-1' "$WORK/results/sorvane" || true)
    [ "$missed" -gt 0 ] && echo "note: the result labels did not repaint after Alt+C in $missed sorvane runs"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
if has sorvane; then
    for peer in floor xcalc galculator; do
        has "$peer" || continue
        echo
        echo "sorvane / $peer (ratio of medians)"
        for m in "${METRICS[@]:0:7}"; do
            IFS='|' read -r key label scale fmt <<<"$m"
            [ "$key" = wait_ms ] && continue
            printf '  %-34s %s\n' "$label" "$(ratio "$(median "$key" sorvane)" "$(median "$key" "$peer")")"
        done
    done
fi

# --- instructions ----------------------------------------------------------
INSTR_PAINT_SORVANE=- INSTR_PAINT_FLOOR=-
if [ "${INSTRUCTION_RUNS:-3}" -gt 0 ] && has sorvane; then
    # shellcheck source=bench/startup/instructions.sh
    INSTRUCTIONS_SOURCED=1 . "$(dirname "$0")/instructions.sh"
    count_instructions "$BUILD" "$WORK"
fi

# --- the targets ------------------------------------------------------------
echo
echo "targets (medians of this run)"
verdict() { # description, awk condition on a and b, a, b
    local result
    if [ "$3" = "-" ] || [ "$4" = "-" ]; then
        result="n/a"
    elif awk -v a="$3" -v b="$4" "BEGIN { exit !($2) }"; then
        result="PASS"
    else
        result="FAIL"
    fi
    printf '  %-60s %s\n' "$1" "$result"
}
if has sorvane; then
    if [ "$INSTR_PAINT_SORVANE" != - ] && [ "$INSTR_PAINT_FLOOR" != - ]; then
        verdict "$(printf 'instructions to first paint <= 1.10 x floor: %.2f M vs %.2f M' \
            "$INSTR_PAINT_SORVANE" "$(awk -v f="$INSTR_PAINT_FLOOR" 'BEGIN { print 1.1 * f }')")" \
            'a <= 1.1 * b' "$INSTR_PAINT_SORVANE" "$INSTR_PAINT_FLOOR"
    fi
    sr=$(median rss_kb sorvane 1024)
    if has floor; then
        fr=$(median rss_kb floor 1024)
        verdict "$(printf 'resident memory <= floor + 1.5 MiB: %.1f MiB vs %.1f MiB' "$sr" \
            "$(awk -v f="$fr" 'BEGIN { print f + 1.5 }')")" 'a <= b + 1.5' "$sr" "$fr"
    fi
    sm=$(median map_ms sorvane)
    if has galculator; then
        gm=$(median map_ms galculator)
        verdict "$(printf 'map < galculator: %.1f ms vs %.1f ms' "$sm" "$gm")" 'a < b' "$sm" "$gm"
    fi
    sc=$(median click_ms sorvane)
    if [ "$sc" = "-" ]; then
        verdict "click latency < 16 ms: not measured" 'a < b' - 16
    else
        verdict "$(printf 'click latency < 16 ms: %.0f ms' "$sc")" 'a < b' "$sc" 16
    fi
    # Targets of an earlier round, kept for comparison.
    echo "earlier targets"
    if has xcalc; then
        xm=$(median map_ms xcalc)
        verdict "$(printf 'map <= 1.2 x xcalc: %.1f ms vs %.1f ms' "$sm" "$(awk -v x="$xm" 'BEGIN{print 1.2*x}')")" \
            'a <= 1.2 * b' "$sm" "$xm"
    fi
    if has galculator; then
        gr=$(median rss_kb galculator 1024)
        verdict "$(printf 'resident memory < galculator: %.1f MiB vs %.1f MiB' "$sr" "$gr")" 'a < b' "$sr" "$gr"
    fi
else
    echo "  sorvane was not measured (no program at ${SORVANE_BIN}); peers only"
fi
offsets=$(cat "$WORK"/results/* 2>/dev/null | tr ' ' '\n' | sed -n 's/^clock_offset_ms=//p' | sort -g | sed -n '1p;$p' | tr '\n' ' ')
echo
echo "X server time minus CLOCK_MONOTONIC over all runs, min and max (ms): ${offsets:-none}"
