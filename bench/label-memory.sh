#!/bin/sh
# Peak memory and time of one label set to a mebibyte of text (Latin, CJK, emoji sequences,
# a mix), in one line and wrapped to 600 px, on the headless SDL backend; "none" is the
# backend with an empty label. Needs GNU time (Debian package `time`).
# Usage: bench/label-memory.sh [BUILD_DIR]
set -eu
build=${1:-build}
program="$build/bench/memory/larkspan_label_memory"
for kind in none latin cjk emoji mixed; do
  for width in 0 600; do
    /usr/bin/time -f '%M %e' "$program" "$kind" "$width" 2>"$build/label-memory.time" >/dev/null
    read -r peak seconds <"$build/label-memory.time"
    printf '%-6s wrap %3s: %6s KB peak, %5s s\n' "$kind" "$width" "$peak" "$seconds"
  done
done
rm -f "$build/label-memory.time"
