#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game headless, natively and
# through its Java host: each must find the installed assets, not the source tree's.
# usage: install-test.sh CMAKE BUILD_DIR [host]
set -euo pipefail
cmake="$1"
build="$2"
with_host="${3:-}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
expect=(bin/larkspan share/larkspan-cube/assets/images share/larkspan-cube/assets/StageDataEasy.csv
  share/applications/larkspan-cube.desktop share/pixmaps/larkspan-cube.png)
if [ -n "$with_host" ]; then
  expect+=(bin/larkspan-host share/larkspan-cube/larkspan-host.jar lib/larkspan-cube/liblarkspan.so)
fi
for file in "${expect[@]}"; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
grep -q '^Exec=larkspan' "$prefix/share/applications/larkspan-cube.desktop" ||
  fail "the menu entry starts nothing"
grep -q '^Icon=larkspan-cube$' "$prefix/share/applications/larkspan-cube.desktop" ||
  fail "the menu entry has no icon"

# Started from elsewhere, with the build's own folders out of reach of the working directory.
cd "$prefix"
programs=(larkspan)
[ -n "$with_host" ] && programs+=(larkspan-host)
for program in "${programs[@]}"; do
  events="$prefix/$program.jsonl"
  shot="$prefix/$program.png"
  "$prefix/bin/$program" --headless --stage 1:1 --frames 3 --data-dir "$prefix/data" \
    --events "$events" --screenshot "$shot" 2>"$prefix/$program.err" ||
    fail "$program exited with $? ($(cat "$prefix/$program.err"))"
  grep -qF "\"type\":\"assets\",\"dir\":\"$prefix/share/larkspan-cube/assets\"" "$events" ||
    fail "$program did not use the installed assets: $(grep '"assets"' "$events")"
  if grep -q '"missing_asset"' "$events"; then
    fail "$program misses assets: $(grep '"missing_asset"' "$events" | head -3)"
  fi
  [ -s "$shot" ] || fail "$program wrote no screenshot"
done
echo "installed and started: ${programs[*]}"
