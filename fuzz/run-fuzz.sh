#!/usr/bin/env bash
# Builds the fuzz targets with clang into a separate folder and runs each for a bounded
# number of inputs (and seconds) on a copy of its seed corpus, all targets at once.
# Usage: fuzz/run-fuzz.sh [BUILD_DIR] [RUNS] [SECONDS] [TARGET...]
#   RUNS and SECONDS apply to each target (SECONDS 0: no time limit); TARGET is one of
#   stages (the stage reader on short inputs), stages-full (the same on whole zone files),
#   script, store, utf16 (default: all). Inputs that fail are kept in
#   BUILD_DIR/findings/ and replay with: BUILD_DIR/NAME_fuzzer FILE
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
root="$src/.."
out="${1:-$root/build/fuzz}"
runs="${2:-20000}"
seconds="${3:-60}"
shift $(($# < 3 ? $# : 3))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(stages stages-full script store utf16)

cmake -S "$src" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null

# The stage reader must see whole zone files, so its inputs may be as long as the largest one.
largest_stage_file=$(stat -c %s "$root"/assets/StageData*.csv 2>/dev/null | sort -n | tail -1)
stage_len=$(( ${largest_stage_file:-0} > 4096 ? largest_stage_file + 4096 : 8192 ))

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/findings"

declare -A binary=([stages]=hcsvfile_fuzzer [stages-full]=hcsvfile_fuzzer [script]=script_fuzzer
                   [store]=store_fuzzer [utf16]=utf16_fuzzer)
declare -A max_len=([stages]=4096 [stages-full]=$stage_len [script]=4096 [store]=1024
                    [utf16]=1024)
declare -A pids
for target in "${targets[@]}"; do
    [ -n "${binary[$target]:-}" ] || { echo "run-fuzz.sh: no target $target" >&2; exit 2; }
    mkdir -p "$work/$target"
    cp "$src/corpus/${target%-full}"/* "$work/$target"/
    if [ "$target" = stages-full ]; then
        cp "$root"/assets/StageData*.csv "$work/$target"/ 2>/dev/null || true
    fi
    "$out/${binary[$target]}" -runs="$runs" -max_total_time="$seconds" \
        -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$out/findings/$target-" "$work/$target" >"$work/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    runs_done=$(grep -o '^Done [0-9]* runs in [0-9]* second' "$work/$target.log" || true)
    echo "== $target (${binary[$target]}, max_len ${max_len[$target]}): exit $status; ${runs_done:-no summary}"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
        "$work/$target.log" || true
    if [ "$status" -ne 0 ]; then
        failed=1
        tail -40 "$work/$target.log"
    fi
done
exit "$failed"
