#!/usr/bin/env bash
# Makes the README's pictures: runs the test that drives the real program on a
# test display (the racing profile, the action popup, the document settings and
# the preferences), then keeps its English pictures here, with 256 colours.
# Needs a release build (cmake --preset release && cmake --build --preset release)
# and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/release
rm -f "$build"/screenshots/window-*-en.png
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/korvana_tests" \
    --gtest_filter='Languages/WindowScreenshotJourney.MainWindowPopupAndPanels/English'

for name in main action-popup document-settings preferences; do
    convert "$build/screenshots/window-$name-en.png" -strip -colors 256 \
        "PNG8:docs/screenshots/$name.png"
done
echo "docs/screenshots: $(ls docs/screenshots/*.png | wc -l) pictures"
