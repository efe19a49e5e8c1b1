#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# check-install.sh BUILD-DIR APP-ID
#
# Installs the build into a throwaway prefix and checks that a Linux desktop
# finds everything where it looks: the programs, the desktop entry, the icon
# in the hicolor theme and the AppStream metainfo, all valid and naming each
# other consistently.
set -euo pipefail
build=$1
app=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

for program in sorvane sorvane-calc; do
    [ -x "$prefix/bin/$program" ] || problem "bin/$program is not installed"
done

# The response window's module, where the program looks: <libdir>/sorvane.
find "$prefix" -path '*/lib*/sorvane/libsorvane-response.so' | grep -q . ||
    problem "libsorvane-response.so is not installed in <libdir>/sorvane"
desktop=$prefix/share/applications/$app.desktop
metainfo=$prefix/share/metainfo/$app.metainfo.xml
[ -f "$desktop" ] || problem "no desktop entry $desktop"
[ -f "$metainfo" ] || problem "no metainfo $metainfo"
[ "$fail" -eq 0 ] || exit 1

desktop-file-validate "$desktop" || problem "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --explain "$metainfo" ||
    problem "appstreamcli rejects the metainfo"

value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Name)" = Sorvane ] || problem "Name is '$(value Name)'"
[ -n "$(value Comment)" ] || problem "no Comment"
case ";$(value Categories)" in
*";Electronics;"*) ;;
*) problem "Categories '$(value Categories)' lack Electronics" ;;
esac
exec_program=$(value Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_program" ] || problem "Exec names '$exec_program', not an installed program"

# The icon the entry names must be in the hicolor theme at its stated sizes.
icon=$(value Icon)
[ "$icon" = "$app" ] || problem "Icon '$icon' is not the application id"
for size in 32 64 128; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
        problem "no ${size}x${size} icon"
    elif ! file "$png" | grep -q "PNG image data, $size x $size"; then
        problem "$(file "$png")"
    fi
done

grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    problem "the metainfo does not state the project licence"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
    problem "the metainfo does not launch $app.desktop"

exit "$fail"
