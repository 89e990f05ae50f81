#!/usr/bin/env bash
# Runs every fuzz target briefly, seeded from fuzz/corpus/<target>/ when
# present. Every *_fuzz program in the folder is run, so a new target needs
# no edit here. The targets run side by side, as many at once as there are
# processors (JOBS overrides it); each target's log is printed when it fails.
set -euo pipefail
dir=${1:?fuzz build folder}
seconds=${2:-15}
jobs=${JOBS:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob

targets=()
for bin in "$dir"/*_fuzz; do
  [ -x "$bin" ] && targets+=("$bin")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $dir" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: its own corpus folder, its log kept for a failure.
run_one() {
  local bin=$1 name seeds=()
  name=$(basename "$bin")
  mkdir -p "$work/$name.corpus"
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  if "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
      "$work/$name.corpus" "${seeds[@]}" >"$work/$name.log" 2>&1; then
    echo "fuzzed $name for ${seconds}s"
  else
    echo "fuzz target $name failed:"
    tail -40 "$work/$name.log"
    return 1
  fi
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
failed=0
running=0
for bin in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
  run_one "$bin" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz targets failed: $failed of ${#targets[@]}" >&2
  exit 1
fi
echo "fuzz targets run: ${#targets[@]}"
