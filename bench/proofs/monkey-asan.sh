#!/usr/bin/env bash
# Builds the desktop program with AddressSanitizer and UndefinedBehaviorSanitizer and lets the
# monkey loose on it for a length of virtual time. Any sanitizer report fails the run.
# Usage: monkey-asan.sh SOURCE_DIR ASAN_BUILD_DIR MONKEY BOT_SCRIPT WORK_DIR SECONDS [CXX] [SEED]
set -euo pipefail
source_dir=$1
build_dir=$2
monkey=$3
bot=$4
work=$5
seconds=$6
compiler=${7:-}
seed=${8:-}
here="$(cd "$(dirname "$0")" && pwd)"
program=$("$here/asan-build.sh" "$source_dir" "$build_dir" "$compiler")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=0 exitcode=66 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 exitcode=67 ${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp ${LSAN_OPTIONS:-}"
rm -rf "$work"
# Segments of five minutes, or three segments in a short run, each opening on a session.
segment=$(( seconds >= 900 ? 300 : (seconds + 2) / 3 ))
args=(--program "$program" --bot "$bot" --sessions "$here/sessions.txt"
  --assets "$source_dir/assets" --work "$work" --seconds "$seconds" --segment "$segment")
[ -n "$seed" ] && args+=(--seed "$seed")
exec "$monkey" "${args[@]}"
