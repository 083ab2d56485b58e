#!/usr/bin/env bash
# Renders the application icon into the hicolor sizes that are installed. Needs rsvg-convert
# (Debian package librsvg2-bin). The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --output "icons/${size}x${size}/kitebox.png" \
    ../resources/icons/appicon.svg
done
