#!/usr/bin/env bash
# Builds the engine tests with AddressSanitizer and UndefinedBehaviorSanitizer (every report
# fatal) in the sanitized build folder the monkey also uses, and runs them: a node, texture or
# connection used after it was freed, or left unfreed, fails the run.
# Usage: asan-engine-tests.sh SOURCE_DIR BUILD_DIR [CXX_COMPILER]
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=${3:-}
"$source_dir/bench/proofs/asan-build.sh" "$source_dir" "$build_dir" "$compiler" engine_tests \
  >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1 exitcode=66 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 exitcode=67 ${UBSAN_OPTIONS:-}"
"$build_dir/tests/engine/engine_tests" --gtest_brief=1
