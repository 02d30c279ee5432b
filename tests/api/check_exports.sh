#!/usr/bin/env bash
# The shared library exports the C interface only, and every function the header declares.
set -euo pipefail
library="$1"
header="$2"
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
others=$(grep -v -E '^(API|api)' <<<"$exported" || true)
if [ -n "$others" ]; then
  echo "exported besides the C interface:"; echo "$others"; exit 1
fi
declared=$(grep -o -E 'VANTOR_CALL (API|api)[A-Za-z0-9_]+' "$header" | awk '{print $2}' | sort)
if [ "$declared" != "$exported" ]; then
  echo "header and library differ:"; diff <(echo "$declared") <(echo "$exported") || true; exit 1
fi
echo "$(wc -l <<<"$exported") exports, all declared in the header"
