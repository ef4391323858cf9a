#!/usr/bin/env bash
# Runs shard K (0-based) of N of a Qt Test program: every N-th of its test
# functions, as the program itself lists them, so a function added later is
# run by some shard without any list to keep. Used for the long test programs
# so that each part stays well inside ctest's time limit.
set -euo pipefail
bin=$1 k=$2 n=$3
mapfile -t all < <("$bin" -functions 2>/dev/null | sed -n 's/()$//p')
[ "${#all[@]}" -gt 0 ] || { echo "$bin listed no test functions"; exit 1; }
picked=()
for i in "${!all[@]}"; do
  if (( i % n == k )); then picked+=("${all[$i]}"); fi
done
[ "${#picked[@]}" -gt 0 ] || { echo "0 passed, 0 failed: shard $k of $n has no function"; exit 0; }
exec "$bin" "${picked[@]}"
