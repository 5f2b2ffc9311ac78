#!/usr/bin/env bash
# Renders the program's icon (data/icons/hicolor/scalable/apps) into the PNG
# sizes of the hicolor theme. Run after changing the SVG; needs rsvg-convert
# (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" scalable/apps/vorn-admin-time.svg \
        -o "${size}x${size}/apps/vorn-admin-time.png"
done
