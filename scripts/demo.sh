#!/usr/bin/env bash
# Runs the project's demo programs and says where their pictures went.
set -euo pipefail
build=${1:?build folder}
out=${2:-out}
mkdir -p "$out"
shopt -s nullglob
ran=0
for prog in "$build"/demos/preview/pv-sample-*; do
  [ -x "$prog" ] || continue
  "$prog" "$out"
  ran=$((ran + 1))
done
# The image demo's chart as files: the component created by its ProgID
# from a private registry in the output folder.
if [ -x "$build/demos/image/pv-image-files" ]; then
  "$build/demos/image/pv-image-files" "$out"
  ran=$((ran + 1))
fi
# The demo windows, on Qt's offscreen platform, each after one click of its
# button: a screenshot of the window and the picture the click built, with
# the component from the registry the client above wrote.
mkdir -p "$out/screens"
window() {
  local prog=$1 name=$2 picture=$3
  [ -x "$prog" ] || return 0
  PLOTVANE_REGISTRY="$(cd "$out" && pwd)/registry" QT_QPA_PLATFORM=offscreen \
    "$prog" --pv-screenshot="$out/screens/$name.png" --pv-picture="$out/$picture" 2> >(grep -v XDG_RUNTIME_DIR >&2)
  echo "wrote $out/screens/$name.png and $out/$picture"
  ran=$((ran + 1))
}
window "$build/demos/image/pv-image-demo" image-demo image-demo-window.jpg
# Charts through the component: a bar chart with its legend, charts over
# GIF and PNG background pictures, a line chart and an area chart.
if [ -x "$build/demos/gallery/pv-gallery-demo" ]; then
  "$build/demos/gallery/pv-gallery-demo" "$out"
  ran=$((ran + 1))
fi
# The Setup program's window and its about box, on Qt's offscreen platform
# through the same screenshot option.
if [ -x "$build/setup/pv-setup" ]; then
  QT_QPA_PLATFORM=offscreen "$build/setup/pv-setup" --pv-screenshot="$out/screens/setup.png" \
    2> >(grep -v XDG_RUNTIME_DIR >&2)
  QT_QPA_PLATFORM=offscreen "$build/setup/pv-setup" --pv-about --pv-screenshot="$out/screens/setup-about.png" \
    2> >(grep -v XDG_RUNTIME_DIR >&2)
  echo "wrote $out/screens/setup.png and $out/screens/setup-about.png"
  ran=$((ran + 1))
fi
[ "$ran" -gt 0 ] || echo "no demo programs built yet"
echo "pictures written to $(cd "$out" && pwd)"
