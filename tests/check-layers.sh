#!/usr/bin/env bash
# The include layering of the model: every folder of the library may include
# only itself and the folders below it that the table names. Prints the
# includes found, folder by folder, and fails on any other include and on a
# source folder the table does not know.
#   tests/check-layers.sh [source dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Bottom to top.
layers=(model record dispersion solver incident stats setup output run)
declare -A allowed=(
  [model]=""
  [record]=""
  [dispersion]=""
  [solver]="model record"
  [incident]="model record dispersion"
  [stats]="model"
  [setup]="model record"
  [output]="model record dispersion"
  [run]="model record dispersion solver incident stats setup output"
)

status=0
for dir in */; do
  dir=${dir%/}
  case $dir in build* | tests | bench | builds | examples) continue ;; esac
  compgen -G "$dir/*.[ch]pp" >/dev/null || continue
  if [[ -z ${allowed[$dir]+set} ]]; then
    echo "folder $dir is not in the layer table"
    status=1
  fi
done

for dir in "${layers[@]}"; do
  found=$(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$dir"/*.[ch]pp | sort -u | grep -vx "$dir" || true)
  printf '%-11s includes: %s\n' "$dir" "$(echo $found)"
  for f in "$dir"/*.[ch]pp; do
    while IFS= read -r top; do
      [[ $top == "$dir" || " ${allowed[$dir]} " == *" $top "* ]] && continue
      echo "  not allowed: $f includes $top/"
      status=1
    done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$f")
  done
done
exit $status
