#!/usr/bin/env bash
# The monkey in full: an hour of virtual time on the AddressSanitizer and
# UndefinedBehaviorSanitizer build of the desktop program (build/asan).
# Usage: bench/monkey.sh [SECONDS] [SEED]   (builds into build/ and build/asan first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-3600}
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target bot_script monkey -j"${LARKSPAN_JOBS:-4}" >/dev/null
export LARKSPAN_JOBS=${LARKSPAN_JOBS:-4}
exec "$root/bench/proofs/monkey-asan.sh" "$root" "$root/build/asan" \
  "$root/build/bench/proofs/monkey" "$root/build/tests/game/play/bot_script" \
  "$root/build/bench/proofs/monkey-long" "$seconds" "" "${2:-}"
