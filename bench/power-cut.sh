#!/usr/bin/env bash
# The power-cut proof in full: 1,000 power failures simulated at random points of the kill
# loop's sessions, each record rebuilt as a disk could hold it and checked.
# Usage: bench/power-cut.sh [CUTS] [SEED] [--ignore-syncs]   (builds into build/ first;
# --ignore-syncs runs it on a disk that answers syncs without doing them, where it must find
# losses)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cuts=${1:-1000}
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target larkspan bot_script power_cut larkspan_write_journal \
  -j"${LARKSPAN_JOBS:-4}" >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$root/build/bench/proofs/power-cut"
rm -rf "$work"
args=(--program "$root/build/app/larkspan" --bot "$root/build/tests/game/play/bot_script"
  --sessions "$root/bench/proofs/sessions.txt" --work "$work" --cuts "$cuts"
  --preload "$root/build/bench/proofs/liblarkspan_write_journal.so")
[ -n "${2:-}" ] && args+=(--seed "$2")
[ "${3:-}" = --ignore-syncs ] && args+=(--ignore-syncs 1)
exec "$root/build/bench/proofs/power_cut" "${args[@]}"
