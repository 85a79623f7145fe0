#!/usr/bin/env bash
# PeltoApp at rest beside a bare JUCE window: both on one Xvfb screen, idle over
# the same stretch of time, with what each used of a core (utime + stime from
# /proc/<pid>/stat) and how often each of their threads woke up (voluntary
# context switches from /proc/<pid>/task/*/status), side by side.
#
#   bash bench/idle_cpu.sh [seconds, default 20] [settle seconds, default 5]
#
# PeltoApp runs in demo mode (one simulated synth) with a scratch home and
# firmware and version servers that cannot be reached, so nothing leaves the
# machine. Programs from PELTO_BUILD_DIR (build/ by default).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${PELTO_BUILD_DIR:-build}"
seconds="${1:-20}"
settle="${2:-5}"
app="$build_dir/PeltoApp"
bare="$build_dir/bench/pelto_bare_window"
for program in "$app" "$bare"; do
  [[ -x "$program" ]] || { echo "Missing $program: build it (scripts/build.sh --target PeltoApp pelto_bare_window)" >&2; exit 1; }
done

if [[ -z "${PELTO_IDLE_UNDER_XVFB:-}" ]]; then
  PELTO_IDLE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

home="$(mktemp -d "${TMPDIR:-/tmp}/pelto-idle.XXXXXX")"
app_pid=""
bare_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n "$bare_pid" ]] && kill "$bare_pid" 2>/dev/null && wait "$bare_pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

export HOME="$home" XDG_CONFIG_HOME="$home/.config"
export PELTO_FIRMWARE_URL=http://127.0.0.1:9/ PELTO_APP_VERSION_URL=http://127.0.0.1:9/

"$app" --demo --log-stderr 2>"$home/app.err" &
app_pid=$!
"$bare" 2>"$home/bare.err" &
bare_pid=$!

for _ in $(seq 150); do
  grep -q "Handshake Complete" "$home/app.err" && break
  sleep 0.2
done
grep -q "Handshake Complete" "$home/app.err" || { echo "PeltoApp found no demo synth:" >&2; tail "$home/app.err" >&2; exit 1; }
sleep "$settle"

python3 - "$seconds" "$app_pid" "$bare_pid" <<'PY'
import os, sys, time

seconds = float(sys.argv[1])
pids = {"PeltoApp": int(sys.argv[2]), "bare JUCE window": int(sys.argv[3])}
tick = os.sysconf("SC_CLK_TCK")

def cpu_ticks(path):
    # The command name may hold spaces: the fields start after its closing bracket.
    fields = open(path).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime

def threads(pid):
    found = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            name = open(f"/proc/{pid}/task/{tid}/comm").read().strip()
            status = dict(line.split(":", 1) for line in open(f"/proc/{pid}/task/{tid}/status"))
            wakeups = int(status["voluntary_ctxt_switches"])
            found[tid] = (name, wakeups, cpu_ticks(f"/proc/{pid}/task/{tid}/stat"))
        except (FileNotFoundError, ProcessLookupError, KeyError):
            pass
    return found

def sample():
    return {label: (cpu_ticks(f"/proc/{pid}/stat"), threads(pid)) for label, pid in pids.items()}

before = sample()
start = time.monotonic()
time.sleep(seconds)
after = sample()
elapsed = time.monotonic() - start

print(f"Idle for {elapsed:.1f} s, one demo synth; CPU is utime + stime in % of one core.\n")
usage = {}
for label in pids:
    usage[label] = (after[label][0] - before[label][0]) / tick / elapsed * 100.0
print(f"{'':24}{'PeltoApp':>12}{'bare JUCE window':>20}")
print(f"{'CPU (% of a core)':24}{usage['PeltoApp']:>12.2f}{usage['bare JUCE window']:>20.2f}")
print(f"{'difference':24}{usage['PeltoApp'] - usage['bare JUCE window']:>+12.2f}\n")

for label in pids:
    print(f"{label}: wake-ups per second by thread (voluntary context switches), CPU %")
    rows = []
    for tid, (name, wakeups, ticks) in after[label][1].items():
        was = before[label][1].get(tid, (name, 0, 0))
        rows.append((name, tid, (wakeups - was[1]) / elapsed, (ticks - was[2]) / tick / elapsed * 100.0))
    for name, tid, rate, cpu in sorted(rows, key=lambda r: -r[2]):
        print(f"  {name:<20} {tid:>8} {rate:>9.1f}/s {cpu:>7.2f}%")
    print()
PY
