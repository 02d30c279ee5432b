#!/usr/bin/env bash
# Runs the example host program against a simulated board of every model, all at once, each
# board on its own loopback address with its own EEPROM file and result folder. Exits non-zero
# when the example failed on any model, and shows that model's output.
#
#   tests/example_models/run_all_models.sh [build-dir]      (default build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
models=(5217 5283 5306 5342 5378 5412 5467 5491 5528 5573 5619 5654 5731 5765 5797 5823 5846
        5882 5917 5953 5984)
port=6653  # the library always connects to this port
ready_seconds=10
scratch="$(mktemp -d)"
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# One model: its board on 127.0.26.<n>, the example in its own folder.
run_model() {
  local model="$1" address="$2" dir="$scratch/$1"
  mkdir -p "$dir"
  "$build/boardsim/vantor-boardsim" --address "$address" --port "$port" --model "$model" \
      --eeprom "$dir/eeprom.bin" --signal-model >"$dir/sim.log" 2>&1 &
  local sim=$! deadline=$((SECONDS + ready_seconds))
  until grep -qs "listening on" "$dir/sim.log"; do
    if ! kill -0 "$sim" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "the simulated board did not start" >"$dir/example.log"
      cat "$dir/sim.log" >>"$dir/example.log"
      return 1
    fi
    sleep 0.1
  done
  local status=0
  (cd "$dir" && "$build/examples/vantor_example" --simulated-board "$address") \
      >"$dir/example.log" 2>&1 || status=$?
  kill -TERM "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  return "$status"
}

n=0
for model in "${models[@]}"; do
  n=$((n + 1))
  run_model "$model" "127.0.26.$n" &
  sims+=($!)
done
failed=()
for i in "${!models[@]}"; do
  wait "${sims[$i]}" || failed+=("${models[$i]}")
done
sims=()
for model in "${failed[@]}"; do
  echo "=== the example failed on model $model:"
  cat "$scratch/$model/example.log"
done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "example-models: failed on ${#failed[@]} of ${#models[@]} models: ${failed[*]}" >&2
  exit 1
fi
echo "example-models: the example succeeded on all ${#models[@]} models"
