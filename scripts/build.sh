#!/usr/bin/env bash
# Configures and builds the program, the restore tool and the tests in build/.
#   bash scripts/build.sh [cmake options]
#   bash scripts/build.sh --sanitize [cmake options]
# --sanitize builds with the address and undefined-behaviour checks
# (-DTARN_SANITIZE=ON) into build-asan/, beside the ordinary build; the test
# command never uses it (docs/ARCHITECTURE.md, "Tests under the sanitizers").
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=()
for a in "$@"; do
  if [ "$a" = "--sanitize" ]; then
    dir=build-asan
    args+=(-DTARN_SANITIZE=ON -DTARN_BUILD_BENCH=OFF)
  else
    args+=("$a")
  fi
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
