#!/usr/bin/env bash
# Sets up the machine if needed, builds, starts a simulated board on 127.0.0.1:6653 and runs the
# example host program against it. The board's EEPROM lives in build/example-eeprom.bin, so it
# remembers what the example stored across runs.
#
# VANTOR_EXAMPLE_ADDRESS picks another loopback address (127.x.y.z) when 127.0.0.1:6653 is
# taken; VANTOR_EXAMPLE_MODEL another board model. Exits 0 when every step of the example
# succeeded, non-zero otherwise.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
address="${VANTOR_EXAMPLE_ADDRESS:-127.0.0.1}"
model="${VANTOR_EXAMPLE_MODEL:-5283}"
port=6653  # the library always connects to this port
ready_seconds=10

say() { echo "run-example: $*"; }
fail() { echo "run-example: error: $*" >&2; exit 1; }

# True when something accepts connections on the address and port.
listening() { (exec 3<>"/dev/tcp/$address/$port") 2>/dev/null; }

say "checking the build tools and building into build/ (the first build takes a minute or two)"
build_log="$(mktemp)"
sim_log="$(mktemp)"
sim=""
cleanup() {
  if [ -n "$sim" ]; then
    kill -TERM "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
  rm -f "$build_log" "$sim_log"
}
trap cleanup EXIT
started=$SECONDS
if ! "$root/scripts/build.sh" >"$build_log" 2>&1; then
  tail -n 30 "$build_log" >&2
  fail "the build failed (last lines above)"
fi
say "build done in $((SECONDS - started)) s"

# Another board (simulated or real) on this address would answer in place of ours.
if listening; then
  fail "$address:$port is already in use; stop whatever listens there, or run with" \
       "VANTOR_EXAMPLE_ADDRESS=127.0.0.2 (any free 127.x.y.z address)"
fi

say "starting a simulated board, model $model, with its signal model, on $address:$port"
# --signal-model: the board's error detector sees a signal with known jitter and noise, so the
# example's bit error ratio, bathtub and eye have something to measure.
"$root/build/boardsim/vantor-boardsim" --address "$address" --port "$port" --model "$model" \
    --eeprom "$root/build/example-eeprom.bin" --signal-model >"$sim_log" 2>&1 &
sim=$!
# Our own board is ready when it says so; if it exits instead, say why.
deadline=$((SECONDS + ready_seconds))
until grep -q "listening on" "$sim_log"; do
  if ! kill -0 "$sim" 2>/dev/null; then
    wait "$sim" 2>/dev/null || true
    sim=""
    cat "$sim_log" >&2
    fail "the simulated board did not start (see its message above)"
  fi
  [ "$SECONDS" -lt "$deadline" ] || fail "the simulated board did not listen within ${ready_seconds} s"
  sleep 0.1
done

say "running the example host program against it"
status=0
# From build/, so that the result files it writes land in build/measurement-results/.
(cd "$root/build" && ./examples/vantor_example --simulated-board "$address") || status=$?

kill -TERM "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
sim=""
if [ "$status" -ne 0 ]; then
  fail "the example reported a failure (exit status $status)"
fi
say "done: the example ran against the simulated board and every step succeeded"
exit 0
