#!/usr/bin/env bash
# Builds the fuzz targets with clang into a separate folder and runs each for a bounded
# number of inputs (and seconds) on a copy of the seed corpus.
# Usage: fuzz/run-fuzz.sh [BUILD_DIR] [RUNS] [SECONDS]
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$src/../build/fuzz}"
runs="${2:-20000}"
seconds="${3:-60}"
cmake -S "$src" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j2 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$src"/corpus/* "$work"/
"$out"/hcsvfile_fuzzer -runs="$runs" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 "$work" 2>&1 | tail -15
