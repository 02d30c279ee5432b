#!/usr/bin/env bash
# The board class declares its virtual operations in the order of their slots: the virtual
# declarations of the header are the slot list, in order, each once.
#
#   check_slot_order.sh HEADER SLOTS
set -euo pipefail
export LC_ALL=C
header="$1"
slots="$2"
declared=$(grep -E '^[[:space:]]*virtual[[:space:]]' "$header" |
           awk '{ sub(/\(.*/, ""); print $NF }')
status=0
twice=$(sort <<<"$declared" | uniq -d)
if [ -n "$twice" ]; then echo "declared more than once:"; echo "$twice"; status=1; fi
unknown=$(comm -23 <(sort -u <<<"$declared") <(sort -u "$slots"))
if [ -n "$unknown" ]; then echo "virtual but not in the slot list:"; echo "$unknown"; status=1; fi
[ "$status" -eq 0 ] || exit 1
# The slot list restricted to what is declared must be the declared order itself.
expected=$(grep -x -F -f <(echo "$declared") "$slots")
if [ "$expected" != "$declared" ]; then
  echo "virtual operations out of slot order (slot order, then declared order):"
  diff <(echo "$expected") <(echo "$declared") || true
  exit 1
fi
missing=$(comm -23 <(sort -u "$slots") <(sort -u <<<"$declared"))
if [ -n "$missing" ]; then echo "not declared:"; echo "$missing"; exit 1; fi
echo "$(wc -l <<<"$declared") virtual operations, in slot order"
