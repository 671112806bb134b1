#!/usr/bin/env bash
# The pictures of the Atlas and the page, as the README shows them and at
# the sizes their layouts are reviewed at:
#   - the Atlas (offscreen) on its own default screen into docs/atlas, and
#     on a 1280 x 720 and a 1600 x 1000 screen at scale 2 into
#     FOLDER/atlas-WxH@2 (its ten worlds with the most desert also into
#     docs/atlas);
#   - the page in Chromium at 1280 x 800 and 390 x 844, light and dark, in
#     Japanese and English, into docs/web;
#   - one world exported as a heightmap, an SVG and a glTF terrain drawn by
#     three.js, into docs/export.
#   scripts/screenshots.sh [FOLDER]      (default: build/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/screens}
mkdir -p "$folder"
cmake --preset release >/dev/null
cmake --build build/release --target make_screenshots >/dev/null
shots=build/release/atlas/make_screenshots
QT_QPA_PLATFORM=offscreen "$shots" docs/atlas 2>/dev/null
LANG=en_US.UTF-8 QT_QPA_PLATFORM=offscreen "$shots" docs/atlas 2>/dev/null
for screen in 1280x720 1600x1000; do
  out="$folder/atlas-$screen@2"
  mkdir -p "$out"
  # The offscreen platform's screen, in device-independent pixels.
  cat >"$out/screen.json" <<JSON
{"screens": [{"name": "screen", "x": 0, "y": 0, "width": ${screen%x*}, "height": ${screen#*x},
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]}
JSON
  platform="offscreen:configfile=$(realpath "$out/screen.json")"
  QT_QPA_PLATFORM=$platform "$shots" "$out" 2>/dev/null
  LANG=en_US.UTF-8 QT_QPA_PLATFORM=$platform "$shots" "$out" 2>/dev/null
  cp "$out/atlas-top.png" "docs/atlas/atlas-$screen-scale2.png"  # the README's
  echo "the Atlas on a $screen screen at scale 2: $out"
done
scripts/web.sh build >/dev/null
[ -d web/node_modules ] || (cd web && npm ci --no-audit --no-fund --loglevel=error)
(cd web && node tests/screenshots.js ../docs/web)
# One world exported three ways: its heightmap, its SVG, its glTF terrain
# as three.js draws it.
mkdir -p docs/export
cli=build/release/cli/vorlune-cli
cmake --build build/release --target vorlune-cli >/dev/null
"$cli" export 2259388 --format heights --stretch --scale 3 -o docs/export/2259388-heights.png
"$cli" export 2259388 --format svg --legend --title -o docs/export/2259388.svg
(cd web && node tests/terrain.js ../docs/export/2259388-terrain.png 2259388 2)
echo "the README's pictures: docs/atlas, docs/web, docs/export"
