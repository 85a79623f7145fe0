#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs:
# the program, the desktop entry and metainfo (both validated), every icon
# size, the font licence.
set -eu
build=$1
prefix=$2
version=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
need() { [[ -e "$prefix/$1" ]] || { echo "FAIL: $1 not installed"; failed=1; }; }
need bin/PeltoApp
need share/applications/com.peltosynth.PeltoApp.desktop
need share/metainfo/com.peltosynth.PeltoApp.metainfo.xml
need share/doc/peltoapp/OFL-Oxanium.txt
for size in 16 24 32 48 64 128 256 512; do
    need "share/icons/hicolor/${size}x${size}/apps/com.peltosynth.PeltoApp.png"
done

desktop-file-validate "$prefix/share/applications/com.peltosynth.PeltoApp.desktop" || failed=1
appstreamcli validate --no-net --pedantic --explain \
    "$prefix/share/metainfo/com.peltosynth.PeltoApp.metainfo.xml" || failed=1
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/com.peltosynth.PeltoApp.metainfo.xml" ||
    { echo "FAIL: the metainfo does not carry version $version"; failed=1; }
[[ "$(env -u DISPLAY "$prefix/bin/PeltoApp" --version)" == "PeltoApp $version" ]] ||
    { echo "FAIL: the installed program's --version"; failed=1; }
exit $failed
