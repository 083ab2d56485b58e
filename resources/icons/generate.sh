#!/usr/bin/env bash
# Renders the icon sources into the PNG files the program compiles in (resources/img/).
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
  done
}
for name in ok x q excl info hourglass; do
  render "$name" 12 14 16
done
render ge_arrow 12
render appicon 272
