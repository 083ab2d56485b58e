#!/usr/bin/env bash
# Renders the icon sources into the PNG files the program compiles in (resources/img/), each
# size also at twice its pixels as NAME_SIZE@2x.png, which Qt picks on high-DPI screens.
# Needs rsvg-convert (Debian package librsvg2-bin). The PNGs are committed; run this after
# changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
out=../img
mkdir -p "$out"
render() { # name size...
  local name=$1; shift
  for size in "$@"; do
    rsvg-convert --width "$size" --height "$size" --output "$out/${name}_${size}.png" "$name.svg"
    rsvg-convert --width $((size * 2)) --height $((size * 2)) \
      --output "$out/${name}_${size}@2x.png" "$name.svg"
  done
}
for name in ok x q excl info hourglass; do
  render "$name" 12 14 16
done
render ge_arrow 12
# The window and info button icon is drawn far below its own size, so one size serves all.
rsvg-convert --width 272 --height 272 --output "$out/appicon_272.png" appicon.svg
