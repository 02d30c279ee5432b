#!/usr/bin/env bash
# Installs the library from a build tree into a scratch prefix and builds the C99 host program
# consumer.c three ways: with pkg-config alone, with find_package(VantorApi CONFIG), and with
# the library's source tree added by add_subdirectory. Each program runs against the installed
# simulated board on its own loopback address. Exits non-zero at the first failure.
#
#   tests/install/check_install.sh [build-dir]      (default build/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
jobs="${VANTOR_JOBS:-$(nproc)}"
port=6653  # the library always connects to this port
address=127.0.25.1
ready_seconds=10

scratch="$(mktemp -d)"
sim=""
cleanup() {
  if [ -n "$sim" ]; then
    kill -TERM "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
say() { echo "check-install: $*"; }
fail() { echo "check-install: error: $*" >&2; exit 1; }

prefix="$scratch/prefix"
say "installing $build into $prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || fail "cmake --install failed"
libdir="$(dirname "$(find "$prefix" -name 'libvantor_api.so' | head -n 1)")"
[ -n "$libdir" ] || fail "no libvantor_api.so installed"
for f in "$prefix/include/vantor_api.h" "$prefix/bin/vantor-boardsim" \
         "$libdir/pkgconfig/vantor-api.pc" "$libdir/cmake/VantorApi/VantorApiConfig.cmake"; do
  [ -e "$f" ] || fail "not installed: $f"
done
soname="$(objdump -p "$libdir/libvantor_api.so" | awk '$1 == "SONAME" { print $2 }')"
[ "$soname" = "libvantor_api.so.1" ] || fail "SONAME is '$soname', not libvantor_api.so.1"

say "starting the installed simulated board on $address:$port"
"$prefix/bin/vantor-boardsim" --address "$address" --port "$port" --model 5283 \
    >"$scratch/sim.log" 2>&1 &
sim=$!
deadline=$((SECONDS + ready_seconds))
until grep -q "listening on" "$scratch/sim.log"; do
  kill -0 "$sim" 2>/dev/null || { cat "$scratch/sim.log" >&2; fail "the simulated board did not start"; }
  [ "$SECONDS" -lt "$deadline" ] || fail "the simulated board did not listen within ${ready_seconds} s"
  sleep 0.1
done

# Runs a built consumer with the installed library on its run-time path.
run() {
  local program="$1" how="$2"
  LD_LIBRARY_PATH="$libdir" "$program" "$address" >"$scratch/run.log" 2>&1 ||
    { cat "$scratch/run.log" >&2; fail "the program built with $how failed"; }
  grep -q "model number of the board at $address: 5283" "$scratch/run.log" ||
    { cat "$scratch/run.log" >&2; fail "the program built with $how did not read the model"; }
  say "built with $how: ran and read the model from the simulated board"
}

say "pkg-config only"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -pedantic -o "$scratch/consumer_pkgconfig" "$here/consumer.c" \
    $(pkg-config --cflags --libs vantor-api) || fail "the pkg-config build failed"
run "$scratch/consumer_pkgconfig" "pkg-config"

say "find_package(VantorApi CONFIG)"
cmake -S "$here/find_package" -B "$scratch/package" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$scratch/package.log" 2>&1 || { cat "$scratch/package.log" >&2; fail "find_package configure failed"; }
cmake --build "$scratch/package" >>"$scratch/package.log" 2>&1 ||
    { cat "$scratch/package.log" >&2; fail "the find_package build failed"; }
run "$scratch/package/vantor_consumer" "find_package"

say "add_subdirectory (builds the library inside the host project; tests and benchmarks off)"
cmake -S "$here/subproject" -B "$scratch/subproject" -DVANTOR_SOURCE_DIR="$root" \
    -DCMAKE_BUILD_TYPE=Release >"$scratch/subproject.log" 2>&1 ||
    { cat "$scratch/subproject.log" >&2; fail "add_subdirectory configure failed"; }
cmake --build "$scratch/subproject" -j"$jobs" --target vantor_consumer vantor_consumer_plain \
    >>"$scratch/subproject.log" 2>&1 ||
    { tail -n 40 "$scratch/subproject.log" >&2; fail "the add_subdirectory build failed"; }
for target in test_transport bench_transport vantor_example; do
  [ ! -e "$scratch/subproject/vantor/tests/$target" ] && [ ! -e "$scratch/subproject/vantor/bench/$target" ] &&
    [ ! -e "$scratch/subproject/vantor/examples/$target" ] || fail "a subproject build built $target"
done
grep -q "vantor_example\|test_transport" "$scratch/subproject/build.ninja" "$scratch/subproject/Makefile" 2>/dev/null &&
  fail "a subproject configures the tests or the example"
run "$scratch/subproject/vantor_consumer" "add_subdirectory (Vantor::api)"
run "$scratch/subproject/vantor_consumer_plain" "add_subdirectory (vantor_api)"
say "done"
