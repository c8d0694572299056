#!/usr/bin/env bash
# Builds the desktop program alone with AddressSanitizer and UndefinedBehaviorSanitizer (float
# casts that overflow included, every report fatal) in a build folder of its own.
# Usage: asan-build.sh SOURCE_DIR BUILD_DIR [CXX_COMPILER]   (prints the program's path)
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=${3:-}
jobs=${LARKSPAN_JOBS:-$(nproc)}
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DLARKSPAN_SANITIZE=address,undefined,float-cast-overflow
  "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all"
  -DLARKSPAN_BUILD_TESTS=OFF -DLARKSPAN_BUILD_BENCH=OFF -DLARKSPAN_BUILD_HOST=OFF)
[ -n "$compiler" ] && configure+=(-DCMAKE_CXX_COMPILER="$compiler")
cmake -S "$source_dir" -B "$build_dir" "${configure[@]}" >/dev/null
cmake --build "$build_dir" --target larkspan -j"$jobs" >/dev/null
echo "$build_dir/app/larkspan"
