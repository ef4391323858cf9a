#!/usr/bin/env bash
# Fails when a folder includes a folder above it. The layers, lowest first
# (folders on one line may include one another):
#   backup/                     the portable backup format, a library of its own
#   core/
#   toolkit/ report/
#   masterdata/ stock/
#   purchasing/ repair/ sales/ accounts/ services/
#   shell/
# restore/ stands apart: it may include backup/, core/ and itself, and
# nothing includes it. Usage: check_layers.sh [source root]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

rank() {
  case "$1" in
    backup) echo 0 ;;
    core) echo 1 ;;
    toolkit | report) echo 2 ;;
    masterdata | stock) echo 3 ;;
    purchasing | repair | sales | accounts | services) echo 4 ;;
    shell) echo 5 ;;
    restore) echo 9 ;;
    *) echo "" ;;
  esac
}

bad=0
for dir in backup core toolkit report masterdata stock purchasing repair sales accounts services shell restore; do
  [ -d "$dir" ] || continue
  own=$(rank "$dir")
  [ "$dir" = restore ] && own=2 # restore sees backup/ and core/ only
  while IFS=: read -r file line target; do
    [ "$target" = "$dir" ] && continue
    other=$(rank "$target")
    [ -n "$other" ] || continue # a system or third-party header
    if [ "$other" -gt "$own" ]; then
      echo "$file:$line: $dir/ includes $target/, which stands above it"
      bad=1
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$dir" \
             | sed -E 's/^([^:]+):([0-9]+):.*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1:\2:\3/')
done
if [ "$bad" -ne 0 ]; then
  echo "FAILED: upward includes"
  exit 1
fi
echo "layers: no upward include"
