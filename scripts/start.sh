#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the embedded
# SQLite database (created in the data folder on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/TARN "$@"
