#!/usr/bin/env bash
# Runs under Xvfb with a scratch home: while the window runs, a job says that
# another PeltoApp owns the synths and exits 4, touching nothing.
set -u
app=$1
home=$2
rm -rf "$home"
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config
export PELTO_FIRMWARE_URL=http://127.0.0.1:9/ PELTO_APP_VERSION_URL=http://127.0.0.1:9/
failed=0

"$app" --demo --log-stderr 2>"$home/window.err" &
window=$!
for _ in $(seq 100); do
    grep -q "Handshake Complete" "$home/window.err" && break
    sleep 0.2
done

env -u DISPLAY timeout 20 "$app" --demo 2 --list >"$home/job.out" 2>"$home/job.err"
status=$?
[[ $status -eq 4 ]] || { echo "FAIL: a job while the window runs ended with $status"; failed=1; }
grep -q "^PeltoApp: another PeltoApp .* owns the synths" "$home/job.err" ||
    { echo "FAIL: the job did not say why: $(cat "$home/job.err")"; failed=1; }
[[ -s "$home/job.out" ]] && { echo "FAIL: the job printed results: $(cat "$home/job.out")"; failed=1; }

kill -INT $window
for _ in $(seq 50); do
    kill -0 $window 2>/dev/null || break
    sleep 0.2
done
kill -0 $window 2>/dev/null && { echo "FAIL: the window did not quit"; kill -KILL $window; failed=1; }
wait $window
exit $failed
