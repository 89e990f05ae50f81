#!/usr/bin/env bash
# Runs the eight-thread text stress test many times, long, and counts runs,
# pictures and aborts (a run killed by a signal or failing its comparison).
#   scripts/text-stress.sh <build folder> [runs] [pictures per thread]
set -uo pipefail
build=${1:?build folder}
runs=${2:-100}
per_thread=${3:-1500}
prog="$build/tests/canvas/pv_canvas_tests"
[ -x "$prog" ] || { echo "no $prog: build first" >&2; exit 2; }
pictures=0 aborts=0 failures=0
for ((i = 1; i <= runs; i++)); do
  out=$(PV_TEXT_STRESS_PICTURES=$per_thread "$prog" --gtest_filter='TextStress.*' 2>&1)
  rc=$?
  drawn=$(sed -n 's/^text stress: \([0-9]*\) pictures.*/\1/p' <<<"$out")
  pictures=$((pictures + ${drawn:-0}))
  if [ "$rc" -ge 128 ]; then
    aborts=$((aborts + 1))
    echo "run $i: killed by signal $((rc - 128))"
    grep -m3 -i "assert\|abort" <<<"$out"
  elif [ "$rc" -ne 0 ]; then
    failures=$((failures + 1))
    echo "run $i: pictures differ"
  else
    echo "run $i: ${drawn:-0} pictures"
  fi
done
echo "text stress: $runs runs, $pictures pictures, $aborts aborts, $failures runs with differing pictures"
[ "$aborts" -eq 0 ] && [ "$failures" -eq 0 ]
