#!/usr/bin/env bash
# Fails when a screen file builds or runs a statement. Screens read their
# inputs, call a named operation and show the result: statements live in the
# module's operations (*Ops) and list files (*Lists). A screen file is the
# .cpp of a header that declares a class derived, directly or through other
# screen classes, from QWidget, QDialog, QMainWindow or QFrame. What it may
# not hold: a list source written in place (a table or columns given to
# `.from` or `.select`, or a table to `ListSource::shopTable`), a raw
# condition (`SqlCondition::raw`), a query
# object (SqlQuery, QSqlQuery), a direct database call (`Db::`) or the text
# of a statement.
# Usage: check_screen_sql.sh [source root]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

folders=()
for d in masterdata stock purchasing repair sales accounts services shell; do
  [ -d "$d" ] && folders+=("$d")
done
[ ${#folders[@]} -gt 0 ] || { echo "no source folders under $root"; exit 1; }

# "Derived Base" pairs from every header of the folders (and the toolkit's
# shared screen pieces).
pairs=$(grep -rhoE --include='*.h' 'class[[:space:]]+[A-Za-z_][A-Za-z_0-9]*([[:space:]]+final)?[[:space:]]*:[[:space:]]*public[[:space:]]+[A-Za-z_:][A-Za-z_:0-9]*' \
          "${folders[@]}" $( [ -d toolkit ] && echo toolkit ) 2>/dev/null \
        | sed -E 's/class[[:space:]]+([A-Za-z_0-9]+)([[:space:]]+final)?[[:space:]]*:[[:space:]]*public[[:space:]]+([A-Za-z_:0-9]+)/\1 \3/' || true)

screens=" QWidget QDialog QMainWindow QFrame "
while :; do
  grown=0
  while read -r derived base; do
    [ -n "$derived" ] || continue
    case "$screens" in *" $derived "*) continue ;; esac
    case "$screens" in *" $base "*) screens+="$derived "; grown=1 ;; esac
  done <<<"$pairs"
  [ "$grown" -eq 1 ] || break
done

bad=0
while IFS= read -r h; do
  cpp=${h%.h}.cpp
  [ -e "$cpp" ] || continue
  is_screen=0
  for cls in $(grep -hoE 'class[[:space:]]+[A-Za-z_][A-Za-z_0-9]*([[:space:]]+final)?[[:space:]]*:' "$h" \
                 | sed -E 's/class[[:space:]]+([A-Za-z_0-9]+).*/\1/'); do
    case "$screens" in *" $cls "*) is_screen=1 ;; esac
  done
  [ "$is_screen" -eq 1 ] || continue
  while IFS=: read -r line text; do
    echo "$cpp:$line: a screen file holds a statement: $(echo "$text" | sed -E 's/^[[:space:]]+//')"
    bad=1
  done < <(grep -nE '\.(from|select)[[:space:]]*=[[:space:]]*(QString(Literal)?|QLatin1String|"|k[A-Z])|SqlCondition::raw|\bListSource::[a-z][A-Za-z]*\(|\bSqlQuery\b|\bQSqlQuery\b|\bDb::|"[[:space:]]*(SELECT|INSERT INTO|UPDATE [A-Za-z_0-9]+ SET|DELETE FROM)[[:space:]]' "$cpp" || true)
done < <(find "${folders[@]}" -name '*.h' | sort)
if [ "$bad" -ne 0 ]; then
  echo "FAILED: statements in screen files"
  exit 1
fi
echo "screens: no statement in a screen file"
