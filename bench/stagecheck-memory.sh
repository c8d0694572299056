#!/usr/bin/env bash
# stagecheck on a file of 50 MB of newlines (every line a finding): peak memory, time and the
# size of the report, which stays small because findings are streamed and listed up to 100.
# Usage: bench/stagecheck-memory.sh [MEGABYTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
megabytes="${1:-50}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
head -c "$((megabytes * 1000000))" /dev/zero | tr '\0' '\n' >"$work/newlines.csv"
status=0
/usr/bin/time -f "peak %M KB, %e s" -o "$work/time.txt" \
    "$root/build/tools/stagecheck" "$work/newlines.csv" >"$work/report.txt" || status=$?
echo "stagecheck on $megabytes MB of newlines: exit $status, $(tail -1 "$work/time.txt"), report $(wc -c <"$work/report.txt") bytes"
tail -2 "$work/report.txt"
