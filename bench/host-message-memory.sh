#!/bin/sh
# Peak memory of a mebibyte of CJK or of emoji host message and of a 100 MB script line, each
# through the desktop program on the dummy video driver. Needs GNU time (Debian package `time`).
# Usage: bench/host-message-memory.sh [BUILD_DIR]
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
peak() { /usr/bin/time -v "$@" 2>&1 | sed -n 's/.*Maximum resident set size (kbytes): //p'; }

printf 'wait 0.5\nmessage 漢字測試文字|標題\nframes 3\n' >"$work/host.txt"
echo "1 MB CJK host message: $(peak "$build/bench/memory/larkspan_host_message_memory" \
    --headless --data-dir "$work/a" --script "$work/host.txt") KB"

printf 'wait 0.5\nmessage 🎉👍🏽👩‍👩‍👧漢字|🎁🎁\nframes 3\n' >"$work/emoji.txt"
echo "1 MB emoji host message: $(peak "$build/bench/memory/larkspan_host_message_memory" \
    --headless --data-dir "$work/c" --script "$work/emoji.txt") KB"

python3 -c "import sys; sys.stdout.write('message ' + 'x' * (100 << 20) + '|T\n')" >"$work/long.txt"
echo "100 MB script line:    $(peak "$build/app/larkspan" --stand-in-host --headless \
    --data-dir "$work/b" --script "$work/long.txt") KB"
