#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# The main window is drawn the same whatever style or colours the desktop
# imposes. The real program runs in an Xvfb of its own, once as started
# plainly and once under each desktop setting below; its window is dumped
# with xwd as it opens, after typing 47 and Alt+C, and after typing 99999
# and Alt+C (the range warning shows), and every dump must match the plain
# start's pixel for pixel.
#
#   x11_styles_test.sh PROGRAM
#
# The text cursor blinks, so each state is dumped until both of its phases
# were seen (at most 12 times over 2.4 s) and compared as the set of its
# distinct images. KEEP=DIR keeps the images of a failing setting there.
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/ui/x11_session.sh
. "$here/x11_session.sh"

convert=/usr/bin/convert
compare=/usr/bin/compare
for tool in "$convert" "$compare" xwd xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done
# The Adwaita styles come from Debian's adwaita-qt6; without it Qt would fall
# back to its default style and the comparison would prove nothing.
styles=$(find /usr/lib/*/qt6/plugins/styles -name 'adwaita*.so' 2>/dev/null | head -n 1)
[ -n "$styles" ] || fail "no Adwaita style for Qt 6 is installed (adwaita-qt6)"

# NAME|SETTINGS (VAR=VALUE separated by spaces) | library the setting must load
settings=(
    "Fusion|QT_STYLE_OVERRIDE=Fusion|"
    "Adwaita|QT_STYLE_OVERRIDE=Adwaita|adwaita"
    "Adwaita-Dark|QT_STYLE_OVERRIDE=Adwaita-Dark|adwaita"
    "Breeze Dark colours (KDE session)|XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME=$here/fixtures/breeze-dark|"
    "Breeze Dark colours (kde platform theme)|QT_QPA_PLATFORMTHEME=kde XDG_CONFIG_HOME=$here/fixtures/breeze-dark|"
)

start_xvfb 1024x768x24

# dump_state DIR STATE: the distinct images of the window in this state.
dump_state() {
    local dir=$1 state=$2 i sum count
    mkdir -p "$dir"
    for i in $(seq 12); do
        xwd -silent -id "$window" >"$work/dump.xwd"
        sum=$("$convert" "xwd:$work/dump.xwd" rgb:- | md5sum | cut -c1-12)
        [ -f "$dir/$state.$sum.png" ] || "$convert" "xwd:$work/dump.xwd" "$dir/$state.$sum.png"
        count=$(find "$dir" -name "$state.*.png" | wc -l)
        [ "$count" -ge 2 ] && break
        sleep 0.2
    done
}

states() { # DIR STATE: the checksums of its distinct images
    (cd "$1" && ls "$2".*.png | sed -E "s/^$2\.(.*)\.png$/\1/" | sort | tr '\n' ' ')
}

# shoot DIR [VAR=VALUE...]: the window's three states under these settings.
shoot() {
    local dir=$1
    shift
    start_program env "$@" "$program"
    sleep 0.5
    dump_state "$dir" start
    xdotool key ctrl+a && xdotool type --delay 40 47 && xdotool key alt+c
    sleep 0.7
    dump_state "$dir" after-47-alt-c
    xdotool key ctrl+a && xdotool type --delay 40 99999 && xdotool key alt+c
    sleep 0.7
    dump_state "$dir" after-99999-alt-c
}

stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

shoot "$work/plain"
stop_program

failures=0
for setting in "${settings[@]}"; do
    IFS='|' read -r name values library <<<"$setting"
    dir="$work/case"
    rm -rf "$dir"
    # shellcheck disable=SC2086 # the settings are words on purpose
    shoot "$dir" $values
    if [ -n "$library" ] && ! grep -q "/styles/$library" "/proc/$program_pid/maps"; then
        echo "FAIL: $name: the setting did not reach the program (no $library style loaded)" >&2
        failures=$((failures + 1))
    fi
    stop_program
    for state in start after-47-alt-c after-99999-alt-c; do
        if [ "$(states "$work/plain" $state)" = "$(states "$dir" $state)" ]; then
            echo "ok: $name, $state: the same pixels ($(states "$dir" $state))"
            continue
        fi
        failures=$((failures + 1))
        first_plain=$(ls "$work/plain/$state".*.png | head -n 1)
        first_case=$(ls "$dir/$state".*.png | head -n 1)
        differing=$("$compare" -metric AE "$first_plain" "$first_case" null: 2>&1 || true)
        echo "FAIL: $name, $state: other pixels ($differing differ between the first images)" >&2
        if [ -n "${KEEP:-}" ]; then
            mkdir -p "$KEEP/$name" && cp "$dir"/*.png "$work/plain"/*.png "$KEEP/$name/" 2>/dev/null || true
        fi
    done
done
[ "$failures" -eq 0 ] || fail "$failures settings or states changed the window"
echo "the window is drawn the same under ${#settings[@]} desktop settings as started plainly"
