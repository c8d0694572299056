#!/bin/sh
# Peak memory and time of one label set to a mebibyte of text (Latin, CJK, emoji sequences,
# a mix), in one line and wrapped to 600 px, on the headless SDL backend ("none" is the
# backend with an empty label); then the whole program given a mebibyte in its record and in a
# stage file. Needs GNU time and sqlite3 (Debian packages `time`, `sqlite3`).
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

# The same mebibyte where the whole program reads text from outside: the record's values shown
# on the first stage and the zones, and a stage file's first line (sqlite3 makes the record).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$build/app/larkspan"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
printf 'frames 5\nback\nwait 1\nback\nwait 1\n' >"$work/s.txt"
peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; }
echo "the program on a fresh record:       $(peak "$game" --headless --stage 1:1 \
  --data-dir "$work/plain" --script "$work/s.txt") KB peak"
"$game" --headless --frames 2 --data-dir "$work/record" >/dev/null 2>&1
sqlite3 "$work/record/store.sqlite3" "INSERT OR REPLACE INTO kv VALUES
  ('iUserCoin', replace(hex(zeroblob(1048576)), '00', '9')),
  ('iUserStageZone1', replace(hex(zeroblob(349525)), '00', '金')),
  ('Language', replace(hex(zeroblob(1048576)), '00', 'E'))"
echo "a mebibyte in each of three values:  $(peak "$game" --headless --stage 1:1 \
  --data-dir "$work/record" --script "$work/s.txt") KB peak"
assets=$(realpath "$(dirname "$0")/../assets")
mkdir "$work/assets"
for entry in "$assets"/*; do ln -s "$entry" "$work/assets/"; done
rm "$work/assets/StageDataEasy.csv"
{ head -c 1048576 /dev/zero | tr '\0' 7; echo; cat "$assets/StageDataEasy.csv"; } \
  >"$work/assets/StageDataEasy.csv"
echo "a mebibyte line in a stage file:     $(peak "$game" --headless --stage 1:1 \
  --assets "$work/assets" --data-dir "$work/stage" --script "$work/s.txt") KB peak"
