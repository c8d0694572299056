#!/usr/bin/env bash
# ./run as a player meets it: it builds only the program it starts, says so in one line, and
# the rest is the game's own output (here its version, from each program).
# usage: run-script-test.sh SOURCE_DIR VERSION
set -euo pipefail
root="$1"
version="$2"
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
fail() { echo "run script test: $*" >&2; exit 1; }
for case in "--no-host:build/app/larkspan" ":build/host/larkspan-host"; do
  option="${case%%:*}"
  program="${case#*:}"
  "$root/run" $option --version >"$out" 2>"$err" || fail "./run $option --version failed: $(cat "$err")"
  [ "$(cat "$out")" = "Larkspan Cube $version" ] || fail "./run $option printed: $(cat "$out")"
  expected="./run: building $program and what it needs (the build's output shows only if it fails)"
  [ "$(cat "$err")" = "$expected" ] || fail "./run $option said: $(cat "$err")"
done
echo "./run builds quietly and starts both programs"
