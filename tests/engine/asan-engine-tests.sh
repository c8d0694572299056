#!/usr/bin/env bash
# Builds the engine tests with AddressSanitizer and UndefinedBehaviorSanitizer (every report
# fatal) in a build folder of their own and runs them: a node, texture or connection used
# after it was freed, or left unfreed, fails the run.
# Usage: asan-engine-tests.sh SOURCE_DIR BUILD_DIR [CXX_COMPILER]
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=${3:-}
jobs=${LARKSPAN_JOBS:-$(nproc)}
# Warnings are not errors here, as in the monkey's build: GCC's flow analysis under the
# sanitizers warns about libstdc++'s own code.
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKSPAN_SANITIZE=address,undefined
  "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all" -DLARKSPAN_WERROR=OFF
  -DLARKSPAN_BUILD_SDL=OFF -DLARKSPAN_BUILD_HOST=OFF -DLARKSPAN_BUILD_BENCH=OFF)
[ -n "$compiler" ] && configure+=(-DCMAKE_CXX_COMPILER="$compiler")
cmake -S "$source_dir" -B "$build_dir" "${configure[@]}" >/dev/null
cmake --build "$build_dir" --target engine_tests -j"$jobs" >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1 exitcode=66 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 exitcode=67 ${UBSAN_OPTIONS:-}"
"$build_dir/tests/engine/engine_tests" --gtest_brief=1
