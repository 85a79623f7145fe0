#!/usr/bin/env bash
# Runs under Xvfb with a scratch home: a demo run writes a log file holding the
# console's lines; a second start ends at once and brings the running window
# to the front.
app=$1
home=$2
source "$(dirname "$0")/app_under_x.sh"

start_app first || { stop_app; exit 1; }

timeout 20 "$app" --demo 2>"$home/second.err"
status=$?
[[ $status -eq 0 ]] || { echo "FAIL: the second start ended with $status"; cat "$home/second.err"; failed=1; }
for _ in $(seq 50); do
    grep -q "PeltoApp was started again" "$home/first.err" && break
    sleep 0.2
done
grep -q "PeltoApp was started again: showing the running window" "$home/first.err" ||
    { echo "FAIL: the running instance did not hear of the second start"; failed=1; }

# An interrupt quits the program as closing its window does.
stop_app

logs=("$home"/.config/PeltoApp/logs/PeltoApp-*.log)
if [[ ${#logs[@]} -ne 1 ]]; then
    echo "FAIL: expected one log file, found ${#logs[@]}"
    failed=1
else
    # The file holds every line the console showed, numbered as there; stderr
    # had the same lines without numbers (a debug JUCE adds its own lines there:
    # its version and X errors it only reports).
    sed -E 's/^[0-9]+: //' "${logs[0]}" > "$home/file-lines"
    grep -v -E '^(JUCE v[0-9.]+|ERROR: X returned .*)$' "$home/first.err" > "$home/console-lines"
    if ! diff "$home/file-lines" "$home/console-lines" >/dev/null; then
        echo "FAIL: the log file and the console differ"
        diff "$home/file-lines" "$home/console-lines" | head -20
        failed=1
    fi
    grep -q "~MainContentComponent" "${logs[0]}" || { echo "FAIL: the shut-down is not in the log file"; failed=1; }
    grep -q "^0: Welcome to PeltoApp Console!$" "${logs[0]}" || { echo "FAIL: no numbered welcome line"; failed=1; }
    grep -q "Handshake Complete" "${logs[0]}" || { echo "FAIL: no handshake in the log file"; failed=1; }
fi
exit $failed
