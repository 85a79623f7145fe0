#!/usr/bin/env bash
# Sets up, builds and starts PeltoApp. Without a MIDI sequencer (no hardware
# synth can be there) it starts with one simulated synth; extra arguments are
# passed on (for example: --demo 2, --log-stderr).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --target PeltoApp

args=("$@")
if [[ ${#args[@]} -eq 0 && ! -e /dev/snd/seq ]]; then
  echo "No MIDI sequencer found: starting with a simulated Pelto synth (--demo)."
  args=(--demo)
fi

if [[ -z "${DISPLAY:-}" ]]; then
  echo "No display (DISPLAY is not set). To run PeltoApp on a virtual screen:" >&2
  echo "  xvfb-run -a ./build/PeltoApp ${args[*]}" >&2
  exit 1
fi
exec ./build/PeltoApp "${args[@]}"
