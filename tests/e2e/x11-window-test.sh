#!/usr/bin/env bash
# The window as an X desktop sees it, on a virtual X server, for each program: its class is
# the one the menu entry names (StartupWMClass), it carries the game's icon, and full screen
# is kept for the next start only when it took. With no window manager full screen is never
# granted: the window keeps its size and is stored as a window, even when the last start left
# full screen stored. Under a window manager (openbox) F11 takes, is kept, and the next start
# opens in full screen.
# usage: x11-window-test.sh APP_ID PROGRAM...   (exit 77, skipped, without Xvfb and its tools)
set -euo pipefail
id="$1"
shift
for tool in Xvfb xprop xwininfo xdotool openbox; do
  command -v "$tool" >/dev/null || { echo "x11 window test: no $tool, skipped"; exit 77; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "x11 window test: $*" >&2; exit 1; }

# A server of its own on a free display number, which it names once it listens; it must not
# start afresh each time its last client leaves, between one start and the next.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
# The game says it is running (its window made, drawn and final) by dumping its scene, and
# runs until it is told to end as a desktop ends it (SIGTERM, which it takes as a quit).
printf 'wait 0.5\ndump %s\nwait 120\nquit\n' "$work/running.json" >"$work/script.txt"

# The id of the game's window once it runs, found by its class. (SDL makes its first window
# anew when the renderer asks for one that draws through GL.)
window_of() {
  for _ in $(seq 200); do [ -s "$work/running.json" ] && break; sleep 0.1; done
  [ -s "$work/running.json" ] || fail "$1 did not start: $(cat "$work/game.err")"
  local found
  found="$(xdotool search --classname "$id" 2>/dev/null)" || found=""
  [ "$(echo "$found" | wc -w)" = 1 ] ||
    fail "$1: not one window of class $id: $(xwininfo -root -tree | grep -i larkspan || true)"
  echo "$found"
}

size_of() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

stored_fullscreen() { awk '$1 == "fullscreen" {print $2}' "$1/window.txt"; }

# Starts PROGRAM on the data folder DATA; leaves the window's id in $window.
start() {
  local program="$1" data="$2"
  rm -f "$work/running.json"
  "$program" --data-dir "$data" --script "$work/script.txt" 2>>"$work/game.err" &
  game=$!
  pids+=("$game")
  window="$(window_of "$(basename "$program")")"
}

finish() {
  kill -TERM "$game"
  wait "$game" || fail "$1 exited with $? ($(cat "$work/game.err"))"
}

# No window manager: full screen is never granted. A start that finds it stored (by an
# earlier one that believed it took) opens a whole window and keeps that; so does F11.
for program in "$@"; do
  name="$(basename "$program")"
  data="$work/$name-bare"
  mkdir -p "$data"
  printf 'x 100\ny 80\nwidth 450\nheight 710\nfullscreen 1\n' >"$data/window.txt"
  start "$program" "$data"
  class="$(xprop -id "$window" WM_CLASS)"
  [ "$class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] || fail "$name: $class"
  icon="$(xprop -id "$window" _NET_WM_ICON)"
  [[ "${icon%%$'\n'*}" == *"Icon (128 x 128)"* ]] || fail "$name: no 128 x 128 icon: ${icon:0:80}"
  [ "$(size_of "$window")" = 450x710 ] || fail "$name: opened at $(size_of "$window")"
  finish "$name"
  [ "$(stored_fullscreen "$data")" = 0 ] ||
    fail "$name: full screen that never took was kept: $(cat "$data/window.txt")"
  start "$program" "$data"
  xdotool key --window "$window" F11
  sleep 1
  [ "$(size_of "$window")" = 450x710 ] || fail "$name: F11 made it $(size_of "$window")"
  finish "$name"
  [ "$(stored_fullscreen "$data")" = 0 ] ||
    fail "$name: F11 that never took was kept: $(cat "$data/window.txt")"
done

# Under a window manager F11 takes, and the next start opens in full screen. A window mapped
# while the manager is still starting may never be shown: wait for it to name itself.
openbox --sm-disable 2>>"$work/openbox.log" &
pids+=($!)
for _ in $(seq 100); do
  check="$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')"
  xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox && break
  sleep 0.1
done
for program in "$@"; do
  name="$(basename "$program")"
  data="$work/$name-managed"
  start "$program" "$data"
  xdotool windowactivate --sync "$window"
  xdotool key --window "$window" F11
  for _ in $(seq 30); do [ "$(size_of "$window")" = 1280x1024 ] && break; sleep 0.1; done
  [ "$(size_of "$window")" = 1280x1024 ] || fail "$name: F11 under openbox gave $(size_of "$window")"
  finish "$name"
  [ "$(stored_fullscreen "$data")" = 1 ] || fail "$name: full screen was not kept"
  start "$program" "$data"
  for _ in $(seq 30); do [ "$(size_of "$window")" = 1280x1024 ] && break; sleep 0.1; done
  [ "$(size_of "$window")" = 1280x1024 ] || fail "$name: reopened at $(size_of "$window")"
  finish "$name"
done
echo "x11 window test: class, icon and full screen hold for $*"
