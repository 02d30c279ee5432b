#!/usr/bin/env bash
# Sets up the machine if needed, builds, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"${VANTOR_JOBS:-$(nproc)}" "$@"
