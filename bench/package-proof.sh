#!/usr/bin/env bash
# Proof that the Debian package installs and plays on a clean Debian bookworm. Makes the
# package (`cmake --build build --target package`), a fresh bookworm chroot (debootstrap's
# minbase from the machine's own mirror; its root is kept as a tarball under
# build/package-proof, so a second run unpacks it instead), installs the package there with
# apt from Debian's archive, starts both installed programs headless as a player would, clears
# stage 1:1 through each with the stage bot's script, and prints its figures.
# usage: bench/package-proof.sh [--cold] [--runs N] [--keep]   (as root: debootstrap, chroot)
#   --cold   make the chroot with debootstrap again, not from the cached root
#   --runs   starts of each program to time (default 5)
#   --keep   leave the chroot in build/package-proof/root
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$repo/build"
work="$build/package-proof"
cold=0 runs=5 keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cold) cold=1 ;;
    --runs) runs="$2"; shift ;;
    --keep) keep=1 ;;
    *) echo "usage: $0 [--cold] [--runs N] [--keep]" >&2; exit 2 ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || { echo "package proof: needs root (debootstrap, chroot)" >&2; exit 2; }

fail() { echo "package proof: $*" >&2; exit 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
seconds_since() { awk -v s="$1" -v e="$(now_ms)" 'BEGIN { printf "%.1f", (e - s) / 1000 }'; }

# Removes a tree only once nothing is mounted inside it, and never crosses into another file
# system: a chroot holds the machine's /proc while it runs.
remove_tree() {
  local dir="$1"
  [ -e "$dir" ] || return 0
  awk -v d="$dir/" 'index($2 "/", d) == 1 { print $2 }' /proc/mounts | sort -r |
    while read -r mounted; do umount "$mounted"; done
  if awk -v d="$dir/" 'index($2 "/", d) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    fail "still mounted under $dir; left in place"
  fi
  rm -rf --one-file-system "$dir"
}

command -v debootstrap >/dev/null || {
  echo "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
}
mirror="$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)"
[ -n "$mirror" ] || fail "no mirror in /etc/apt/sources.list.d/debian.sources"
mkdir -p "$work"

# The package, and the bot's play of stage 1:1 on a record whose training picture was offered.
started="$(now_ms)"
cmake --build "$build" --target bot_script -j"${LARKSPAN_JOBS:-4}" >/dev/null
cmake --build "$build" --target package -j"${LARKSPAN_JOBS:-4}" >"$work/package.log" 2>&1 ||
  fail "the package target failed: $(tail -20 "$work/package.log")"
package_seconds="$(seconds_since "$started")"
deb="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$work/package.log" | tail -1)"
[ -f "$deb" ] || fail "no package named in $work/package.log"
"$build/tests/game/play/bot_script" 1 1 1 "$work/clear-1-1.txt" stay >"$work/bot.log" 2>&1 ||
  fail "bot_script failed: $(cat "$work/bot.log")"

# The chroot: debootstrap once, then the cached root.
cache="$work/bookworm-minbase.tar"
base="$work/base"
root="$work/root"
cleanup() {
  remove_tree "$base"
  [ -z "${baseline_data:-}" ] || rm -rf "$baseline_data"
  if [ "$keep" = 1 ]; then
    ! mountpoint -q "$root/proc" || umount "$root/proc"
  else
    remove_tree "$root"
  fi
}
trap cleanup EXIT
cold_note="cached root of an earlier run"
if [ "$cold" = 1 ] || [ ! -f "$cache" ]; then
  remove_tree "$base"
  started="$(now_ms)"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    fail "debootstrap failed: $(tail -5 "$work/debootstrap.log")"
  chroot "$base" apt-get clean
  cold_seconds="$(seconds_since "$started")"
  tar -C "$base" --numeric-owner -cf "$cache.part" . && mv "$cache.part" "$cache"
  echo "$cold_seconds" >"$cache.seconds"
  remove_tree "$base"
  cold_note="this run"
fi
cold_seconds="$(cat "$cache.seconds" 2>/dev/null || echo "?")"
remove_tree "$root"
started="$(now_ms)"
mkdir -p "$root"
tar -C "$root" --numeric-owner -xf "$cache"
cached_seconds="$(seconds_since "$started")"

# The machine's own sources (its mirror and the security updates) and name server.
rm -f "$root/etc/apt/sources.list"
cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
installed_count() { in_root dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii'; }

started="$(now_ms)"
in_root apt-get update -qq >"$work/apt-update.log" 2>&1 || fail "apt-get update: $(cat "$work/apt-update.log")"
update_seconds="$(seconds_since "$started")"
cp "$deb" "$root/tmp/"
package="/tmp/$(basename "$deb")"
bare_count="$(in_root apt-get install -s --no-install-recommends "$package" | grep -c '^Inst ')"
before="$(installed_count)"
started="$(now_ms)"
in_root apt-get install -y "$package" >"$work/apt-install.log" 2>&1 ||
  fail "apt-get install: $(tail -20 "$work/apt-install.log")"
install_seconds="$(seconds_since "$started")"
pulled=$(( $(installed_count) - before - 1 ))
download="$(sed -n 's/^Need to get \([^ ]* [kMG]*B\).*/\1/p' "$work/apt-install.log")"
disk="$(sed -n 's/^After this operation, \([^ ]* [kMG]*B\) of additional disk space.*/\1/p' "$work/apt-install.log")"

# Each program has a player of its own, whose record is where a player's goes (no --data-dir):
# its first start offers the training picture, as a new player's does, and its stage is
# cleared on that record afterwards.
as_player() {
  local user="$1"
  shift
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="/home/$user" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

in_root useradd -m -s /bin/sh larkspan
in_root useradd -m -s /bin/sh larkspanhost

# What entering the chroot as a player costs, on its own.
times=()
for i in $(seq 1 "$runs"); do
  started="$(now_ms)"
  as_player larkspan /bin/true
  times+=($(( $(now_ms) - started )))
done
chroot_ms="$(printf '%s\n' "${times[@]}" | median)"

# The build's own program, started outside the chroot between the installed one's starts, is
# the baseline on a machine whose load moves.
declare -A built=([larkspan]="$build/app/larkspan" [larkspan-host]="$build/host/larkspan-host")
baseline_data="$(mktemp -d)"
declare -A first_ms median_ms outside_ms window_ms cleared
for program in larkspan larkspan-host; do
  user="${program//-/}"
  times=()
  outside=()
  for i in $(seq 1 "$runs"); do
    started="$(now_ms)"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${built[$program]}" --headless --stage 1:1 \
      --frames 3 --data-dir "$baseline_data/$program" >/dev/null 2>&1 ||
      fail "the build's $program exited with $?"
    outside+=($(( $(now_ms) - started )))
    events="/tmp/$program-start-$i.jsonl"
    started="$(now_ms)"
    as_player "$user" "/usr/games/$program" --headless --stage 1:1 --frames 3 --events "$events" \
      >"$work/$program.out" 2>&1 ||
      fail "$program exited with $? in the chroot: $(cat "$work/$program.out")"
    times+=($(( $(now_ms) - started )))
    log="$root$events"
    grep -qF '"type":"assets","dir":"/usr/share/larkspan-cube/assets"' "$log" ||
      fail "$program did not use the installed assets: $(grep '"assets"' "$log")"
    ! grep -q '"missing_asset"' "$log" || fail "$program misses assets: $(grep '"missing_asset"' "$log" | head -3)"
    grep -q '"type":"scene","name":"GameScene"' "$log" || fail "$program did not open stage 1:1"
  done
  # Out of the timed starts: writing a PNG takes longer than the start.
  as_player "$user" "/usr/games/$program" --headless --stage 1:1 --frames 3 \
    --screenshot "/tmp/$program-1-1.png" >/dev/null 2>&1
  cp "$root/tmp/$program-1-1.png" "$work/"
  # Headless plays silent; a window on the dummy drivers has a sound device, so the game opens
  # SDL_mixer by name, or says it cannot and plays silent.
  started="$(now_ms)"
  as_player "$user" "/usr/games/$program" --stage 1:1 --frames 3 >"$work/$program-window.out" 2>&1 ||
    fail "$program in a window exited with $?: $(cat "$work/$program-window.out")"
  window_ms[$program]=$(( $(now_ms) - started ))
  ! grep -q 'no sound device' "$work/$program-window.out" ||
    fail "$program has no sound: $(grep 'no sound device' "$work/$program-window.out")"
  first_ms[$program]="${times[0]}"
  median_ms[$program]="$(printf '%s\n' "${times[@]}" | median)"
  outside_ms[$program]="$(printf '%s\n' "${outside[@]}" | median)"

  cp "$work/clear-1-1.txt" "$root/tmp/clear-1-1.txt"
  events="/tmp/$program-clear.jsonl"
  as_player "$user" "/usr/games/$program" --headless --stage 1:1 --script /tmp/clear-1-1.txt \
    --events "$events" >"$work/$program-clear.out" 2>&1 ||
    fail "$program exited with $? playing stage 1:1: $(cat "$work/$program-clear.out")"
  log="$root$events"
  grep -q '"text":"過關囉"' "$log" && grep -q '"type":"effect","file":"sound/ResultLayer.wav"' "$log" ||
    fail "$program did not clear stage 1:1: $(tail -5 "$log")"
  grep -q '"key":"iUserStageZone1","value":2' "$log" || fail "$program did not open stage 1:2"
  cleared[$program]="cleared (過關囉, the result sound, stage 1:2 opened)"
done

# The sound check above is worth something only if a missing SDL_mixer shows: take it away.
in_root dpkg -r --force-depends libsdl2-mixer-2.0-0 >/dev/null 2>&1
as_player larkspan /usr/games/larkspan --stage 1:1 --frames 3 >"$work/no-mixer.out" 2>&1 ||
  fail "larkspan without SDL_mixer exited with $?: $(cat "$work/no-mixer.out")"
grep -q 'no sound device' "$work/no-mixer.out" ||
  fail "without SDL_mixer the game did not say it plays silent: $(cat "$work/no-mixer.out")"

cat <<EOF

Debian package proof (bookworm, debootstrap --variant=minbase from $mirror)
  package:          $(basename "$deb"), $(stat -c %s "$deb") bytes; Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB
                    (package target: ${package_seconds} s)
  chroot:           cold ${cold_seconds} s (debootstrap, $cold_note), cached ${cached_seconds} s (unpacked)
  apt-get update:   ${update_seconds} s
  install:          ${install_seconds} s; apt pulled in ${pulled} packages ($((bare_count - 1)) without recommends),
                    ${download:-?} to download, ${disk:-?} on disk
  start, --headless --stage 1:1 --frames 3, median of ${runs} (first):
                    larkspan ${median_ms[larkspan]} ms (${first_ms[larkspan]} ms), larkspan-host ${median_ms[larkspan-host]} ms (${first_ms[larkspan-host]} ms)
                    (entering the chroot alone: ${chroot_ms} ms; the build's own programs outside
                    it, between those starts: larkspan ${outside_ms[larkspan]} ms, larkspan-host ${outside_ms[larkspan-host]} ms)
  start in a window with sound (dummy drivers, one run):
                    larkspan ${window_ms[larkspan]} ms, larkspan-host ${window_ms[larkspan-host]} ms
  stage 1:1 by the bot's script: larkspan ${cleared[larkspan]}; larkspan-host ${cleared[larkspan-host]}
  without SDL_mixer (removed by force): the window's start says it plays silent, so the
                    sound check above saw SDL_mixer loaded
  screenshots:      $work/larkspan-1-1.png, $work/larkspan-host-1-1.png
EOF
