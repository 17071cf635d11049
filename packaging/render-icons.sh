#!/usr/bin/env bash
# Draws the hicolor PNG icons from the SVG at the usual sizes. Run after changing the SVG
# (needs rsvg-convert, Debian's librsvg2-bin); the PNGs are kept in the tree, so building and
# installing the game need no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/icons"
id=org.mechcity.MechCity
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" -o "hicolor/${size}x${size}/$id.png" "$id.svg"
done
