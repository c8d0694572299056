#!/usr/bin/env bash
# Makes the Debian package as `cmake --build build --target package` does, into a folder of its
# own, and checks it: lintian finds no error, it holds the programs, the assets, the menu entry
# and its icon, it depends on what the programs load by name, and its manual page and version
# agree with the program and the changelog.
# usage: package-test.sh CPACK BUILD_DIR SOURCE_DIR [host]
set -euo pipefail
cpack="$1"
build="$2"
source="$3"
with_host="${4:-}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

fail() { echo "package test: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is missing (scripts/ensure-deps installs it)"

"$cpack" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$out/cpack.log")"
debs=("$out"/larkspan-cube_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "cpack made no package: $(cat "$out/cpack.log")"
echo "made $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Warnings are printed for the log; an error fails. (Its own complaint about running as root
# is left out.)
lintian --fail-on error "$deb" 2>"$out/lintian.err" ||
  fail "lintian reports errors $(grep -v 'root privileges' "$out/lintian.err")"

listing="$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||')"
expect=(usr/games/larkspan usr/share/larkspan-cube/assets/StageDataEasy.csv
  usr/share/larkspan-cube/assets/images/ZoneChar1.png usr/share/larkspan-cube/assets/sound/ResultLayer.wav
  usr/share/larkspan-cube/assets/music/StartSceneMusic01.mp3
  usr/share/larkspan-cube/assets/fonts/MyriadPro-Bold.otf
  usr/share/applications/org.larkspan.cube.desktop
  usr/share/icons/hicolor/256x256/apps/org.larkspan.cube.png
  usr/share/icons/hicolor/scalable/apps/org.larkspan.cube.svg
  usr/share/metainfo/org.larkspan.cube.metainfo.xml
  usr/share/doc/larkspan-cube/copyright usr/share/doc/larkspan-cube/changelog.Debian.gz
  usr/share/man/man6/larkspan.6.gz)
if [ -n "$with_host" ]; then
  expect+=(usr/games/larkspan-host usr/share/larkspan-cube/larkspan-host.jar
    usr/lib/larkspan-cube/liblarkspan.so usr/share/man/man6/larkspan-host.6.gz)
fi
for file in "${expect[@]}"; do
  grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done

dpkg-deb -x "$deb" "$out/root"
entry="$out/root/usr/share/applications/org.larkspan.cube.desktop"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$out/root/usr/games/$exec_name" ] || fail "the menu entry starts $exec_name, not in the package"
icon="$(sed -n 's/^Icon=//p' "$entry")"
icons="$(find "$out/root/usr/share" \( -path '*/pixmaps/*' -o -path '*/icons/*' \) -name "$icon.png")"
[ -n "$icons" ] || fail "the menu entry's icon $icon is not in the package"
font="$out/root/usr/share/larkspan-cube/assets/fonts/MyriadPro-Bold.otf"
if [ -L "$font" ]; then
  target="$(readlink "$font")"
  [ "$(cd "$(dirname "$font")" && realpath -m "$target")" = \
    "$out/root/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" ] ||
    fail "the game's font points to $target"
fi

depends="$(dpkg-deb -f "$deb" Depends)"
wanted=(libsdl2-mixer-2.0-0 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-wqy-microhei
  fonts-dejavu-core)
[ -n "$with_host" ] && wanted+=(default-jre-headless)
for package in "${wanted[@]}"; do
  grep -qE "(^|[ ,|])$package( |,|$)" <<<"$depends" || fail "no dependency on $package: $depends"
done
grep -q "fonts-noto-color-emoji" <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  fail "the colour emoji font is not recommended"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in section games"

changelog_version="$(dpkg-parsechangelog -l "$source/packaging/changelog.Debian" -S Version)"
[ "$(dpkg-deb -f "$deb" Version)" = "$changelog_version" ] ||
  fail "package version $(dpkg-deb -f "$deb" Version), changelog $changelog_version"

# Every option a program lists is in the manual page (where its hyphens are escaped).
manual="$(zcat "$out/root/usr/share/man/man6/larkspan.6.gz")"
programs=("$build/app/larkspan")
[ -n "$with_host" ] && programs+=("$build/host/larkspan-host")
for program in "${programs[@]}"; do
  for option in $("$program" --help | grep -oE '^  --[a-z-]+'); do
    grep -qF -- "${option//-/\\-}" <<<"$manual" ||
      fail "$(basename "$program") --help lists $option, the manual page does not"
  done
done
echo "package checked: ${#expect[@]} files, $(wc -l <<<"$listing") entries"
