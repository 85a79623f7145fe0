#!/usr/bin/env bash
# Runs under Xvfb with a scratch home: while the window runs, a job says that
# another PeltoApp owns the synths and exits 4, touching nothing.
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
exit $failed
