#!/usr/bin/env bash
# Stages the web app's file system: the assets, and the two fonts at the paths the renderer
# opens, cut down to the Latin letters and the symbols the app draws.
#   scripts/web/stage-files.sh OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
rm -rf "$out" && mkdir -p "$out/assets" "$out/usr/share/fonts/truetype/dejavu"
cp -r assets/. "$out/assets/"
latin="U+0020-007E,U+00A0-024F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+2261,U+2605-2606,U+2660-2667,U+2713-2717,U+25B2-25BC"
for font in DejaVuSans DejaVuSans-Bold; do
  pyftsubset "/usr/share/fonts/truetype/dejavu/$font.ttf" --unicodes="$latin" --layout-features='*' --drop-tables+=FFTM \
    --output-file="$out/usr/share/fonts/truetype/dejavu/$font.ttf"
done
touch "$out/.stamp"
