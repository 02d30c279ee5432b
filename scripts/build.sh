#!/usr/bin/env bash
# Configures and builds everything into build/ (library, simulated board, example, tests, benches).
# VANTOR_JOBS sets the number of parallel build jobs (default: one per processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"${VANTOR_JOBS:-$(nproc)}"
