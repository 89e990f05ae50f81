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
# The image demo: the component created by its ProgID from a private
# registry in the output folder.
if [ -x "$build/demos/image/pv-image-demo" ]; then
  "$build/demos/image/pv-image-demo" "$out"
  ran=$((ran + 1))
fi
# Charts through the component: a bar chart with its legend, charts over
# GIF and PNG background pictures, a line chart and an area chart.
if [ -x "$build/demos/gallery/pv-gallery-demo" ]; then
  "$build/demos/gallery/pv-gallery-demo" "$out"
  ran=$((ran + 1))
fi
[ "$ran" -gt 0 ] || echo "no demo programs built yet"
echo "pictures written to $(cd "$out" && pwd)"
