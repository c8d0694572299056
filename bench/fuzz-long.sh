#!/usr/bin/env bash
# The long fuzz runs: every target (or those named) for ten million executions each, all at
# once, with no time limit; prints executions, seconds and new inputs per target. Failing
# inputs are kept in build/fuzz-long/findings/.
# Usage: bench/fuzz-long.sh [RUNS] [TARGET...]   (targets as fuzz/run-fuzz.sh names them)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10000000}"
shift $(($# < 1 ? $# : 1))
exec "$root/fuzz/run-fuzz.sh" "$root/build/fuzz-long" "$runs" 0 "$@"
