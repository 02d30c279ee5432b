#!/usr/bin/env bash
# The shared library exports the C interface only, every function the header declares, each
# declared once; with a list of names, the library exports exactly the names of the list.
#
#   check_exports.sh LIBRARY HEADER [NAMES]
set -euo pipefail
export LC_ALL=C
library="$1"
header="$2"
names="${3:-}"
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
others=$(grep -v -E '^(API|api)' <<<"$exported" || true)
if [ -n "$others" ]; then
  echo "exported besides the C interface:"; echo "$others"; exit 1
fi
declared=$(grep -o -E 'VANTOR_CALL (API|api)[A-Za-z0-9_]+' "$header" | awk '{print $2}' | sort)
twice=$(uniq -d <<<"$declared")
if [ -n "$twice" ]; then
  echo "declared more than once in the header:"; echo "$twice"; exit 1
fi
if [ "$declared" != "$exported" ]; then
  echo "header and library differ:"; diff <(echo "$declared") <(echo "$exported") || true; exit 1
fi
echo "$(wc -l <<<"$exported") exports, all declared in the header"
[ -z "$names" ] && exit 0

listed=$(grep -v -E '^[[:space:]]*$' "$names" | sort)
extra=$(comm -13 <(echo "$listed") <(echo "$exported"))
missing=$(comm -23 <(echo "$listed") <(echo "$exported"))
if [ -n "$extra" ]; then
  echo "exported but not in the list of the interface:"; echo "$extra"; exit 1
fi
if [ -n "$missing" ]; then
  echo "$(wc -l <<<"$missing") of the $(wc -l <<<"$listed") names of the interface are missing:"
  echo "$missing"
  exit 1
fi
echo "all $(wc -l <<<"$listed") names of the interface exported"
