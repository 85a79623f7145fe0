#!/usr/bin/env bash
# The command line, without a display: --help and --version answer and exit 0,
# an unknown option or a bad value gets one line naming it and exits 2.
set -u
app=$1
version=$2
failed=0

check() { # description, expected status, actual status, output, pattern
    if [[ $3 -ne $2 ]] || ! grep -qE -- "$5" <<<"$4"; then
        echo "FAIL: $1 (status $3, output: $4)"
        failed=1
    fi
}

out=$(env -u DISPLAY "$app" --help 2>&1); status=$?
check "--help" 0 $status "$out" "--demo \[N\]"
for item in --demo-latency PELTO_DEMO_LATENCY_MS --log-stderr --version PELTO_LOG_STDERR PELTO_FIRMWARE_URL PELTO_APP_VERSION_URL \
            "--list \[--json\]" "--backup \[DIR\] \[--synth N\]" "--send-bank FILE \[--synth N\] \[--yes\]" \
            "--update-firmware \[--synth N\] \[--yes\]" "Exit status" \
            PELTO_DOWNLOAD_PAGE_URL PELTO_SUPPORT_EMAIL; do
    check "--help lists $item" 0 $status "$out" "$item"
done

out=$(env -u DISPLAY "$app" --version 2>&1); status=$?
check "--version" 0 $status "$out" "^PeltoApp $version$"

# (A debug JUCE, as in the sanitizer build, first prints its own version.)
out=$(env -u DISPLAY "$app" --demo --frobnicate 2>&1 >/dev/null); status=$?
out=$(grep -v -E '^JUCE v[0-9.]+$' <<<"$out")
check "unknown option" 2 $status "$out" "^PeltoApp: unknown option '--frobnicate' \(see PeltoApp --help\)$"
[[ $(wc -l <<<"$out") -eq 1 ]] || { echo "FAIL: more than one line for an unknown option"; failed=1; }

for bad in "--demo-latency 10001" "--demo-latency" "--demo-latency soon"; do
    out=$(env -u DISPLAY "$app" --demo $bad 2>&1 >/dev/null); status=$?
    out=$(grep -v -E '^JUCE v[0-9.]+$' <<<"$out")
    check "$bad refused" 2 $status "$out" "^PeltoApp: .*--demo-latency.*milliseconds from 0 to 10000 \(see PeltoApp --help\)$"
done
out=$(env -u DISPLAY PELTO_DEMO_LATENCY_MS=soon "$app" --demo 2>&1 >/dev/null); status=$?
out=$(grep -v -E '^JUCE v[0-9.]+$' <<<"$out")
check "a bad PELTO_DEMO_LATENCY_MS refused" 2 $status "$out" "^PeltoApp: bad value 'soon' in PELTO_DEMO_LATENCY_MS"

exit $failed
