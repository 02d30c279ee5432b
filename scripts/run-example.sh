#!/usr/bin/env bash
# Sets up the machine if needed, builds, starts a simulated board on 127.0.0.1:6653 and runs the
# example host program against it. The board's EEPROM lives in build/example-eeprom.bin, so it
# remembers what the example stored across runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
address="${VANTOR_EXAMPLE_ADDRESS:-127.0.0.1}"
model="${VANTOR_EXAMPLE_MODEL:-5283}"

"$root/build/boardsim/vantor-boardsim" --address "$address" --model "$model" \
    --eeprom "$root/build/example-eeprom.bin" &
sim=$!
trap 'kill -TERM "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
# Wait until the board listens.
for _ in $(seq 1 50); do
  if (exec 3<>"/dev/tcp/$address/6653") 2>/dev/null; then break; fi
  sleep 0.1
done
"$root/build/examples/vantor_example" "$address"
