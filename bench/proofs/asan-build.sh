#!/usr/bin/env bash
# Builds the desktop program and the engine tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (float casts that overflow included, every report fatal) in one
# build folder of their own, so the engine is compiled under the sanitizers once for both.
# Usage: asan-build.sh SOURCE_DIR BUILD_DIR [CXX_COMPILER] [TARGET...]
#   (targets default to larkspan; prints the program's path)
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=${3:-}
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(larkspan)
jobs=${LARKSPAN_JOBS:-$(nproc)}
# Warnings are not errors here: GCC's flow analysis under the sanitizers warns about
# libstdc++'s own code.
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DLARKSPAN_SANITIZE=address,undefined,float-cast-overflow
  "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all" -DLARKSPAN_WERROR=OFF
  -DLARKSPAN_BUILD_TESTS=ON -DLARKSPAN_BUILD_BENCH=OFF -DLARKSPAN_BUILD_HOST=OFF)
[ -n "$compiler" ] && configure+=(-DCMAKE_CXX_COMPILER="$compiler")
# Tests that run after the build made it once say so: two of them configuring one folder at
# the same moment would trip over each other's files.
if [ "${LARKSPAN_ASAN_BUILT:-0}" != 1 ]; then
  cmake -S "$source_dir" -B "$build_dir" "${configure[@]}" >/dev/null
  cmake --build "$build_dir" --target "${targets[@]}" -j"$jobs" >/dev/null
fi
echo "$build_dir/app/larkspan"
