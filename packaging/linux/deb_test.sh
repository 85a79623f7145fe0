#!/usr/bin/env bash
# Makes the Debian package, unpacks it as dpkg would and runs the unpacked
# program's --version; its dependencies were computed from the binary.
set -eu
build=$1
work=$2
version=$3
rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)

deb=$(ls "$work"/peltoapp_"$version"*.deb)
dpkg-deb -x "$deb" "$work/root"
failed=0
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libcurl libfreetype libasound2 libx11-6; do
    grep -q "$lib" <<<"$depends" || { echo "FAIL: Depends lacks $lib: $depends"; failed=1; }
done
[[ -e "$work/root/usr/share/applications/com.peltosynth.PeltoApp.desktop" ]] ||
    { echo "FAIL: no desktop entry in the package"; failed=1; }
out=$(env -u DISPLAY "$work/root/usr/bin/PeltoApp" --version)
[[ "$out" == "PeltoApp $version" ]] || { echo "FAIL: unpacked --version said: $out"; failed=1; }
exit $failed
