#!/usr/bin/env bash
# Builds the host tests and the system fonts' lookup with ThreadSanitizer in a build folder of
# their own and runs them.
# Usage: tsan-host-tests.sh SOURCE_DIR BUILD_DIR [CXX_COMPILER]
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=${3:-}
jobs=${LARKSPAN_JOBS:-$(nproc)}
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKSPAN_SANITIZE=thread
  -DLARKSPAN_BUILD_SDL=ON -DLARKSPAN_BUILD_BENCH=OFF -DLARKSPAN_WERROR="${LARKSPAN_WERROR:-OFF}")
[ -n "$compiler" ] && configure+=(-DCMAKE_CXX_COMPILER="$compiler")
cmake -S "$source_dir" -B "$build_dir" "${configure[@]}" >/dev/null
# Only the host tests and what they link (the engine, the game, the bridge and the Java host),
# and the font lookup's tests with the SDL backend they are part of.
cmake --build "$build_dir" --target host_tests font_lookup_tests -j"$jobs" >/dev/null
# Any report fails the run (exit code 66), and every report is shown, not just the first.
suppressions="$source_dir/tests/platform/tsan-jvm.supp"
export TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$suppressions ${TSAN_OPTIONS:-}"
"$build_dir/tests/platform/host_tests" --gtest_brief=1
SDL_VIDEODRIVER=dummy "$build_dir/tests/engine/sdl/font_lookup_tests" --gtest_brief=1
