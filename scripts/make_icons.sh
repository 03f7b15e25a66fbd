#!/usr/bin/env bash
# Renders the icon packaging/wraithen.svg into the sizes the programs carry:
# PNGs for the window and the Linux icon theme, and the Windows .ico.
# The results are kept in the tree; run this again after changing the SVG.
#   needs: librsvg2-bin (rsvg-convert), icoutils (icotool)
set -euo pipefail
cd "$(dirname "$0")/.."

svg=packaging/wraithen.svg
out=packaging/icons
mkdir -p "$out"
read -ra sizes < "$out/sizes"
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$out/wraithen-$size.png"
done
# Windows shows 16 to 48 from bitmaps and takes 256 as a PNG inside the .ico.
icotool -c -o packaging/windows/wraithen.ico \
  "$out"/wraithen-{16,24,32,48,64}.png -r "$out/wraithen-256.png"
