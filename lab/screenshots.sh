#!/usr/bin/env bash
# Takes the README's screenshots: brings a lab up, starts an X server (Xvfb) inside the lab's
# client namespace, runs every tab of the program there against the lab's hosts
# (tests/screenshots/kbScreenshots.cpp), the window filling the screen, and squeezes the
# pictures with pngquant into docs/screenshots/WIDTHxHEIGHT/*.png.
# --size sets the screen (default 1366x800, the README's); with --hidpi the screen has 192 dpi
# and Qt draws at twice the scale (docs/screenshots/hidpi/*.png), as on a high-DPI monitor.
# Needs root and a built tree; not part of the test suite.
#
#   lab/screenshots.sh [--size WIDTHxHEIGHT | --hidpi] [BUILD_DIR]      (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
size=1366x800
dpi=96
scale=1
folder=""
case "${1:-}" in
  --size)
    [[ "${2:-}" =~ ^[1-9][0-9]{2,3}x[1-9][0-9]{2,3}$ ]] || { echo "screenshots.sh: --size WIDTHxHEIGHT" >&2; exit 2; }
    size=$2
    shift 2
    ;;
  --hidpi)
    shift
    size=2560x1600
    dpi=192
    scale=2
    folder=hidpi
    ;;
esac
out=$source_dir/docs/screenshots/${folder:-$size}
screen=${size}x24
build=$(realpath "${1:-$source_dir/build}")
driver=$build/tests/kbScreenshots

[ "$(id -u)" = 0 ] || { echo "screenshots.sh: needs root (the lab)" >&2; exit 1; }
[ -x "$driver" ] || { echo "screenshots.sh: build $driver first" >&2; exit 1; }
"$source_dir/scripts/install-deps.sh" "$here/screenshots-deps.txt" "$source_dir/scripts/deps.d/lab.txt"

work=$(mktemp -d)
state=$work/lab.env
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  "$here/lab.sh" down "$state" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"$here/lab.sh" up "$state"
# A display number nobody uses; the server listens on local sockets only, no TCP.
display=""
for n in $(seq 90 120); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "$display" ] || { echo "screenshots.sh: no free X display" >&2; exit 1; }
"$here/lab.sh" exec "$state" client Xvfb ":$display" -screen 0 "$screen" -dpi "$dpi" -nolisten tcp \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [ -S "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -S "/tmp/.X11-unix/X$display" ] || { cat "$work/xvfb.log" >&2; exit 1; }

mkdir -p "$work/shots"
"$here/lab.sh" exec --trust-test-ca "$state" client env DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="$scale" \
  HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  "$driver" "$work/shots"
# The pictures of an earlier run go only once every tab has its new one.
rm -rf "$out"
mkdir -p "$out"
for shot in "$work"/shots/*.png; do
  pngquant --force --quality 60-90 --speed 1 --output "$out/$(basename "$shot")" "$shot"
done
du -ch "$out"/*.png | tail -1
