#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
# check-deb.sh BUILD-DIR APP-ID VERSION
#
# Builds the Debian package with CPack, checks its control fields and file
# list, and installs and removes it with dpkg. The install goes into a
# throwaway root with its own dpkg database (dpkg --root), so the test never
# touches the machine's own packages even when CI runs it as root; the
# package has no maintainer scripts, which is what makes that faithful.
# Whether its dependencies resolve on this machine is asked of apt in
# simulation.
set -euo pipefail
build=$1
app=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "FAIL: cpack made no .deb" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = sorvane ] || problem "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || problem "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || problem "Architecture"
field Depends | grep -q 'libqt6widgets6' || problem "Depends '$(field Depends)' lacks Qt Widgets"
if dpkg-deb --control "$deb" "$work/control" && ls "$work/control" | grep -qE '^(pre|post)(inst|rm)$'; then
    problem "the package has maintainer scripts"
fi

expected=(
    ./usr/bin/sorvane
    ./usr/bin/sorvane-calc
    "./usr/share/applications/$app.desktop"
    "./usr/share/metainfo/$app.metainfo.xml"
    "./usr/share/icons/hicolor/32x32/apps/$app.png"
    "./usr/share/icons/hicolor/64x64/apps/$app.png"
    "./usr/share/icons/hicolor/128x128/apps/$app.png"
    ./usr/share/man/man1/sorvane.1.gz
    ./usr/share/man/man1/sorvane-calc.1.gz
    ./usr/share/doc/sorvane/copyright
    ./usr/share/doc/sorvane/changelog.gz
)
dpkg-deb --contents "$deb" | awk '{print $NF}' >"$work/contents"
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/contents" || problem "the package lacks $path"
done

# The packaged program is stripped, but keeps its version table.
dpkg-deb --extract "$deb" "$work/extracted"
readelf -p .sorvane.version "$work/extracted/usr/bin/sorvane" | grep -qF "FileVersion=$version." ||
    problem "the packaged program lost its version table"

# The maintainer is the project, not a placeholder address.
case "$(field Maintainer)" in
*@localhost* | *example* | "") problem "Maintainer is '$(field Maintainer)'" ;;
esac

# The copyright file is machine-readable and states the project's licence.
head -n 1 "$work/extracted/usr/share/doc/sorvane/copyright" |
    grep -qF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    problem "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3.0-or-later' "$work/extracted/usr/share/doc/sorvane/copyright" ||
    problem "the copyright file does not state GPL-3.0-or-later"

# The manual pages are gzip'd without name or time stamp and render without
# warnings.
for page in sorvane sorvane-calc; do
    gz=$work/extracted/usr/share/man/man1/$page.1.gz
    [ "$(od -An -tx1 -j4 -N4 "$gz" | tr -d ' ')" = 00000000 ] || problem "$page.1.gz carries a time stamp"
    warnings=$(zcat "$gz" | LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l - 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || problem "man reports for $page.1: $warnings"
done

# Lintian, when installed, finds no error in the package (its warnings and
# notes are listed in README.md with the reason each one stays).
if command -v lintian >/dev/null; then
    lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; problem "lintian reports errors"; }
fi

# Install and remove in a throwaway root.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --no-triggers)
"${dpkg[@]}" --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
for path in "${expected[@]}"; do
    [ -f "$root/${path#./}" ] || problem "installing did not put ${path#./} in place"
done
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' sorvane | grep -q 'install ok installed' ||
    problem "dpkg does not list the package as installed"
"${dpkg[@]}" --remove sorvane >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort | tr '\n' ' ')
[ "$left" = ". ./var ./var/lib " ] || problem "left behind after removal: $left"
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' sorvane 2>/dev/null | grep -q 'ok installed' &&
    problem "dpkg still lists the package as installed"

# The dependencies resolve against this machine's packages (a simulation,
# nothing is installed).
apt-get install --simulate --no-download -qq "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; problem "apt cannot satisfy the package's dependencies here"; }

exit "$fail"
