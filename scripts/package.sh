#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB, in build-package/) and checks it without installing it:
# lintian without errors, the AppStream metadata valid, the game in /usr/games with its data,
# icons and manual pages, and the game's --version run from the package's extracted files.
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake ninja-build pkg-config libsdl2-dev libstb-dev libgif-dev \
  appstream lintian dpkg-dev fakeroot imagemagick

build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVENTA_WERROR=ON \
  -DQUIVENTA_TESTS=OFF -DQUIVENTA_GAMES_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j2
rm -f "$build"/quiventa_*.deb
(cd "$build" && fakeroot cpack -G DEB >/dev/null)
deb=$(ls "$build"/quiventa_*.deb)
echo "built $deb"

failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -f "$deb" Depends >"$work/depends"
check "its dependencies come from dpkg-shlibdeps (libc, SDL2, giflib)" \
  "grep -q 'libc6' '$work/depends' && grep -q 'libsdl2' '$work/depends' && grep -q 'libgif' '$work/depends'"
status=0
lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || status=$?
check "lintian finds no errors" "[ $status -eq 0 ]"
grep -E '^E: ' "$work/lintian" || true

dpkg-deb -x "$deb" "$work/root"
for file in usr/games/quiventa usr/bin/quiventa-res usr/bin/quiventa-replay \
  usr/share/games/quiventa/quiventa.res usr/share/applications/quiventa.desktop \
  usr/share/metainfo/io.github.quiventa.Quiventa.metainfo.xml \
  usr/share/man/man6/quiventa.6.gz usr/share/man/man1/quiventa-res.1.gz \
  usr/share/man/man1/quiventa-replay.1.gz usr/share/doc/quiventa/copyright; do
  check "the package holds /$file" "[ -s '$work/root/$file' ]"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/quiventa.png
  check "the ${size}x${size} icon is that size" \
    "[ \"\$(identify -format '%wx%h' '$icon' 2>/dev/null)\" = ${size}x${size} ]"
done
check "appstreamcli accepts the metadata" \
  "appstreamcli validate --no-net '$work/root/usr/share/metainfo/io.github.quiventa.Quiventa.metainfo.xml' >'$work/appstream' 2>&1"
version=$("$work/root/usr/games/quiventa" --version || true)
check "the packaged game runs: $version" "[ \"$version\" = 'quiventa $(dpkg-deb -f "$deb" Version)' ]"

[ "$failed" -eq 0 ] || { cat "$work/lintian"; exit 1; }
echo "the package passed every check"
