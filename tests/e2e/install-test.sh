#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game headless, natively and
# through its Java host: each must find the installed assets, not the source tree's. The menu
# entry, the icons and the metainfo must be where desktops look for them, named APP_ID.
# usage: install-test.sh CMAKE BUILD_DIR APP_ID [host]
set -euo pipefail
cmake="$1"
build="$2"
id="$3"
with_host="${4:-}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
entry="$prefix/share/applications/$id.desktop"
expect=(bin/larkspan share/larkspan-cube/assets/images share/larkspan-cube/assets/StageDataEasy.csv
  share/larkspan-cube/assets/icons/128.png "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg")
for size in 48 64 128 256; do
  expect+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
if [ -n "$with_host" ]; then
  expect+=(bin/larkspan-host share/larkspan-cube/larkspan-host.jar lib/larkspan-cube/liblarkspan.so)
fi
for file in "${expect[@]}"; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
for size in 48 64 128 256; do
  cmp -s "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" "$prefix/share/larkspan-cube/assets/icons/$size.png" ||
    fail "the ${size}x$size icon is not the game's"
done
grep -q '^Exec=larkspan' "$entry" || fail "the menu entry starts nothing"
grep -q "^Icon=$id\$" "$entry" || fail "the menu entry has no icon"
grep -q "^StartupWMClass=$id\$" "$entry" || fail "the menu entry does not name the window's class"
for lang in zh_TW zh_CN; do
  grep -q "^Name\[$lang\]=" "$entry" && grep -q "^Comment\[$lang\]=" "$entry" ||
    fail "the menu entry has no name or comment in $lang"
done
# The metainfo, its menu entry beside it, as software centres read the installed tree.
report="$(appstreamcli validate-tree --no-net "$prefix" 2>&1)" || fail "appstreamcli: $report"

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
