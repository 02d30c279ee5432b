#!/usr/bin/env bash
# The board class declares its virtual operations in the order of their slots: the virtual
# declarations of the header, in order, follow the slot list, each once.
#
#   check_slot_order.sh HEADER SLOTS [--complete]
#
# Without --complete, operations still to be declared are only counted; with it, every slot
# must be declared.
set -euo pipefail
export LC_ALL=C
header="$1"
slots="$2"
complete="${3:-}"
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
declared_count=$(wc -l <<<"$declared")
slot_count=$(grep -c . "$slots")
echo "$declared_count of $slot_count virtual operations declared, in slot order"
if [ "$declared_count" -ne "$slot_count" ]; then
  missing=$(comm -23 <(sort -u "$slots") <(sort -u <<<"$declared"))
  echo "not declared yet: $(tr '\n' ' ' <<<"$missing")"
  [ "$complete" = "--complete" ] && exit 1
fi
exit 0
