#!/usr/bin/env bash
# The kill loop in full: 1,000 sessions killed outright at random moments, the record
# checked after each. Usage: bench/kill-loop.sh [KILLS] [SEED]   (builds into build/ first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kills=${1:-1000}
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target larkspan bot_script kill_loop -j"${LARKSPAN_JOBS:-4}" >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$root/build/bench/proofs/kill-loop"
rm -rf "$work"
args=(--program "$root/build/app/larkspan" --bot "$root/build/tests/game/play/bot_script"
  --sessions "$root/bench/proofs/sessions.txt" --work "$work" --kills "$kills")
[ -n "${2:-}" ] && args+=(--seed "$2")
exec "$root/build/bench/proofs/kill_loop" "${args[@]}"
