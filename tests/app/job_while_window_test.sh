#!/usr/bin/env bash
# Runs under Xvfb with a scratch home: while the window runs, a job says that
# another PeltoApp owns the synths and exits 4, touching nothing; while a job
# runs, a window started says so in a dialog, quits with 4 once it is closed
# (Return), and the job goes on to its end.
app=$1
home=$2
source "$(dirname "$0")/app_under_x.sh"

start_app window || { stop_app; exit 1; }

env -u DISPLAY timeout 20 "$app" --demo 2 --list >"$home/job.out" 2>"$home/job.err"
status=$?
[[ $status -eq 4 ]] || fail "a job while the window runs ended with $status"
grep -q "^PeltoApp: another PeltoApp .* owns the synths" "$home/job.err" ||
    fail "the job did not say why: $(cat "$home/job.err")"
[[ -s "$home/job.out" ]] && fail "the job printed results: $(cat "$home/job.out")"

stop_app

# A backup of one synth answering 200 ms late: 17 answers, time enough for a window to start.
env -u DISPLAY "$app" --demo 1 --demo-latency 200 --backup "$home/backups" >"$home/backup.out" 2>"$home/backup.err" &
job=$!
for _ in $(seq 100); do
    grep -q "^Backup: " "$home/backup.err" && break
    sleep 0.1
done
"$app" --demo 2>"$home/late-window.err" &
late_window=$!
if ! busy=$(window_named "PELTOAPP IS BUSY"); then
    fail "a window started while a job runs showed no dialog: $(cat "$home/late-window.err")"
    kill -KILL $late_window
else
    xdotool windowfocus --sync "$busy" key Return
    nudge
fi
for _ in $(seq 50); do
    kill -0 $late_window 2>/dev/null || break
    sleep 0.1
done
kill -0 $late_window 2>/dev/null && { fail "the window started while a job runs did not quit"; kill -KILL $late_window; }
wait $late_window
status=$?
[[ $status -eq 4 ]] || fail "the window started while a job runs ended with $status, not 4"
grep -q "^PeltoApp is running a job (--backup) started from a script or a terminal" "$home/late-window.err" ||
    fail "the window started while a job runs did not say why: $(cat "$home/late-window.err")"

wait $job
status=$?
[[ $status -eq 0 ]] || fail "the job ended with $status while a window was started: $(cat "$home/backup.err")"
grep -q "a window was asked for while this job runs" "$home/backup.err" || fail "the job did not hear of the window"
grep -q "^synth 1 " "$home/backup.out" || fail "the job printed no backup: $(cat "$home/backup.out")"
exit $failed
