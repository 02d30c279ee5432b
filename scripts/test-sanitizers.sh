#!/usr/bin/env bash
# Builds the library, the simulated board and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (benchmarks off) and runs the whole test suite
# there. Any finding stops the program that made it, so the run fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="${VANTOR_JOBS:-$(nproc)}"
sanitize="-fsanitize=address,undefined"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$sanitize -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="$sanitize -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
cd "$root/build-asan"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --output-on-failure -j"$jobs" "$@"
