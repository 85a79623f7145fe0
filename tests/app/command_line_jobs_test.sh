#!/usr/bin/env bash
# The command line's jobs run as a user's script runs them: no display, demo
# synths on virtual ports, a scratch home per case (so neither the user's files
# nor the one-PeltoApp-at-a-time lock are touched), the firmware server on
# 127.0.0.1. Each case checks the exit status, stdout and stderr.
set -u
app=$(realpath "$1")
scratch=$2
firmware_tool=$(realpath "$3")
rm -rf "$scratch"
mkdir -p "$scratch"
export PELTO_FIRMWARE_URL=http://127.0.0.1:9/ PELTO_APP_VERSION_URL=http://127.0.0.1:9/
unset DISPLAY PELTO_DEMO_LATENCY_MS PELTO_LOG_STDERR
failed=0
case_number=0

# run NAME ARGS...: runs the app in a fresh home (its working folder too); sets status, out, err.
run() {
    local name=$1
    shift
    case_number=$((case_number + 1))
    home="$scratch/$case_number-$name"
    mkdir -p "$home"
    (cd "$home" && HOME=$home XDG_CONFIG_HOME=$home/.config exec timeout 120 "$app" "$@" >"$home/out" 2>"$home/err")
    status=$?
    out=$(cat "$home/out")
    # (A debug JUCE, as in the sanitizer build, first prints its own version.)
    err=$(grep -v -E '^JUCE v[0-9.]+$' "$home/err")
}

expect() { # description, expected status, stream text, pattern
    if [[ $status -ne $2 ]] || ! grep -qE -- "$4" <<<"$3"; then
        echo "FAIL: $1 (status $status, expected $2; stdout: $out; stderr: $err)"
        failed=1
    fi
}

# --- Outputs and exit codes -------------------------------------------------
run list --demo 2 --list
expect "--list" 0 "$out" "^1  Pelto Synth In 1 / Pelto Synth Out 1  firmware 1\.0  channel 1  "
expect "--list shows the second synth" 0 "$out" "^2  Pelto Synth In 2 / Pelto Synth Out 2  firmware 1\.0  channel 1"
[[ $(wc -l <<<"$out") -eq 2 ]] || { echo "FAIL: --list printed other lines: $out"; failed=1; }

run json --demo 2 --list --json
expect "--list --json" 0 "$out" "Pelto Synth In 2"
python3 - "$out" <<'PY' || { echo "FAIL: --list --json is not the expected JSON: $out"; failed=1; }
import json, sys
synths = json.loads(sys.argv[1])
assert [s["index"] for s in synths] == [1, 2], synths
assert synths[0]["input"] == "Pelto Synth In 1" and synths[0]["output"] == "Pelto Synth Out 1", synths
assert all(s["firmware"] == "1.0" and s["channel"] == 1 for s in synths), synths
PY

# A table: arguments | expected status | pattern on stderr.
while IFS='|' read -r name args want pattern; do
    [[ -z "$name" ]] && continue
    # shellcheck disable=SC2086
    run "$name" $args
    expect "$name: $args" "$want" "$err" "$pattern"
done <<'TABLE'
no-synth|--demo 0 --list|3|^PeltoApp: no synth found: no Pelto synth answered
no-synth-update|--demo 0 --update-firmware|3|^PeltoApp: no synth found
unknown-synth|--demo 2 --update-firmware --synth 3 --yes|3|^PeltoApp: no synth 3: 2 found \(see PeltoApp --list\)$
which-synth|--demo 2 --update-firmware --yes|2|^PeltoApp: 2 synths found: say which one with --synth N
synth-zero|--demo 2 --backup --synth 0|2|^PeltoApp: bad value '0' for --synth: a synth number from 1 to 64
synth-missing|--demo 2 --backup --synth|2|^PeltoApp: --synth needs a synth number
send-bank-no-file|--demo 2 --send-bank|2|^PeltoApp: --send-bank needs a bank FILE
send-bank-option-not-file|--demo 2 --send-bank --yes|2|^PeltoApp: --send-bank needs a bank FILE
two-jobs|--demo 2 --list --backup|2|^PeltoApp: one job at a time: --list and --backup
json-alone|--demo 2 --json|2|^PeltoApp: --json goes with --list
synth-with-list|--demo 2 --list --synth 1|2|^PeltoApp: --synth goes with --backup, --send-bank or --update-firmware
yes-with-list|--demo 2 --list --yes|2|^PeltoApp: --yes goes with --send-bank or --update-firmware
no-server|--demo 1 --update-firmware --yes|1|^PeltoApp: the firmware server http://127.0.0.1:9/ could not be reached$
TABLE

# --- Backups and bank sends ---------------------------------------------------
run backup --demo 2 --backup backups
expect "--backup" 0 "$out" "^synth 1 \(Pelto Synth In 1\): .*/backups/.*/backup-[0-9_-]+\.xml$"
expect "--backup of every synth" 0 "$out" "^synth 2 \(Pelto Synth In 2\): "
backup_home=$home
backups=("$home"/backups/*/backup-*.xml)
[[ ${#backups[@]} -eq 2 ]] || { echo "FAIL: --backup wrote ${#backups[@]} files, not one per synth"; failed=1; }
for file in "${backups[@]}"; do
    [[ $(grep -c "<patch_" "$file") -eq 16 ]] && grep -q 'backupComplete="1"' "$file" ||
        { echo "FAIL: $file does not hold 16 patches of a complete backup"; failed=1; }
done
(cd "$home" && HOME=$home XDG_CONFIG_HOME=$home/.config timeout 60 "$app" --demo 2 --backup --synth 2 >one.out 2>one.err)
[[ $(ls "$home"/.config/PeltoApp/Backups/*/backup-*.xml | wc -l) -eq 1 ]] ||
    { echo "FAIL: --backup --synth 2 without DIR did not write one file into the program's backups folder"; failed=1; }

# A bank of 15 or 17 patches is refused with the reader's message before any synth is asked.
python3 - "${backups[0]}" "$scratch" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
last = re.search(r"  <patch_15 .*?/>\n", text, re.S).group(0)
open(sys.argv[2] + "/bank-15.xml", "w").write(text.replace(last, ""))
open(sys.argv[2] + "/bank-17.xml", "w").write(text.replace(last, last + last.replace("patch_15", "patch_16")))
PY
for count in 15 17; do
    run "send-bank-$count" --demo 2 --send-bank "$scratch/bank-$count.xml" --synth 1 --yes
    expect "--send-bank of $count patches refused" 1 "$err" "the bank holds $count patches, not 16; nothing sent$"
    [[ -e "$home/.config/PeltoApp/Backups" || -n "$out" ]] &&
        { echo "FAIL: a refused bank file reached a synth (a backup was taken, or a result printed)"; failed=1; }
done

run send-bank --demo 2 --send-bank "${backups[0]}" --synth 2 --yes
expect "--send-bank" 0 "$out" "^synth 2 \(Pelto Synth In 2\): BANK SENT; backup: .*/Backups/.*/backup-[0-9_-]+\.xml$"
run send-bank-not-confirmed --demo 1 --send-bank "${backups[0]}" </dev/null
expect "--send-bank without --yes, no answer" 1 "$err" "^PeltoApp: not confirmed: nothing sent$"

# Ctrl+C mid-backup (the synth answers 300 ms late): the exchange ends, exit 130,
# no backup kept as a good one, the library untouched.
home="$scratch/ctrl-c"
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config timeout 60 "$app" --demo 1 --list >/dev/null 2>&1
library=$(md5sum <"$home/.config/PeltoApp/localSynthPatches.xml")
HOME=$home XDG_CONFIG_HOME=$home/.config timeout 60 "$app" --demo 1 --demo-latency 300 --backup "$home/b" \
    >"$home/out" 2>"$home/err" &
job=$!
for _ in $(seq 100); do
    grep -qE "^Backup: [1-9][0-9]?%" "$home/err" && break
    sleep 0.1
done
kill -INT $job
wait $job
status=$?
out=$(cat "$home/out"); err=$(cat "$home/err")
expect "Ctrl+C mid-backup" 130 "$err" "^PeltoApp: stopped by Ctrl\+C: no backup of this run is kept as a good one$"
grep -qE "^Backup: 100%" <<<"$err" && { echo "FAIL: the backup was over before Ctrl+C: the case proves nothing"; failed=1; }
grep -rlq 'backupComplete="1"' "$home/b" 2>/dev/null && { echo "FAIL: a stopped backup is kept as a good one"; failed=1; }
[[ $(md5sum <"$home/.config/PeltoApp/localSynthPatches.xml") == "$library" ]] ||
    { echo "FAIL: Ctrl+C mid-backup changed the library"; failed=1; }

# --- One PeltoApp owns the synths --------------------------------------------
# The first job is slow to identify its synth (2 s late), so the second starts while it runs.
home="$scratch/owner"
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config timeout 60 "$app" --demo 1 --demo-latency 2000 --list \
    >"$home/first.out" 2>"$home/first.err" &
first=$!
sleep 0.7
HOME=$home XDG_CONFIG_HOME=$home/.config timeout 60 "$app" --demo 1 --list >"$home/second.out" 2>"$home/second.err"
status=$?
out=$(cat "$home/second.out"); err=$(grep -v -E '^JUCE v' "$home/second.err")
expect "a second PeltoApp while a job runs" 4 "$err" "^PeltoApp: another PeltoApp .* owns the synths"
wait $first
status=$?
out=$(cat "$home/first.out"); err=$(cat "$home/first.err")
expect "the first job goes on to its end" 0 "$out" "^1  Pelto Synth In 1"

# --- A firmware update against the local test server --------------------------
source "$(dirname "$0")/../../scripts/firmware-server.sh"
requests="$scratch/server-requests"
serve_demo_firmware "$firmware_tool" "$scratch/served" "$requests"
trap 'kill $firmware_server_pid 2>/dev/null' EXIT
url=$firmware_url

PELTO_FIRMWARE_URL=$url run update --demo 2 --update-firmware --synth 2 --yes
expect "--update-firmware" 0 "$out" "^synth 2 \(Pelto Synth In 2\) runs firmware 1\.1$"
expect "--update-firmware shows its progress as plain lines" 0 "$err" "^Firmware: 100%$"
expect "--update-firmware waits for the reboot" 0 "$err" "^DONE! WAITING FOR REBOOT"

# Only a job that installs firmware contacts the firmware server.
asked_before=$(grep -cE "\"(GET|HEAD) " "$requests")
PELTO_FIRMWARE_URL=$url run list-without-server --demo 1 --list
expect "--list beside a firmware server" 0 "$out" "^1  Pelto Synth In 1"
PELTO_FIRMWARE_URL=$url run backup-without-server --demo 1 --backup
expect "--backup beside a firmware server" 0 "$out" "^synth 1 \(Pelto Synth In 1\): "
sleep 0.5 # the server's log line of a late request
[[ $(grep -cE "\"(GET|HEAD) " "$requests") -eq $asked_before ]] ||
    { echo "FAIL: --list or --backup asked the firmware server: $(tail -n +$((asked_before + 1)) "$requests")"; failed=1; }

# Without --yes the question is asked on the terminal; no answer installs nothing.
PELTO_FIRMWARE_URL=$url run update-not-confirmed --demo 1 --update-firmware </dev/null
expect "--update-firmware without --yes, no answer" 1 "$err" "^PeltoApp: not confirmed: nothing installed$"

exit $failed
