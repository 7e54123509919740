#!/usr/bin/env bash
# Fresh machine to green tests: installs, builds, starts the Firebird server the tests
# need, runs every test and stops the server again, whatever the outcome.
#
#   bash scripts/testar.sh [--sanitizers] [ctest options]
#
# --sanitizers builds in build-san with AddressSanitizer, UndefinedBehaviorSanitizer and
# leak detection (CMake option CALCULOS_SANITIZERS) and runs the whole suite there; any
# report fails the test that made it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitizers" ]; then
  shift
  export BUILD_DIR=${BUILD_DIR:-build-san}
  export CALCULOS_CMAKE_OPCOES="-DCALCULOS_SANITIZERS=ON"
  supp="$PWD/tests/sanitizers/lsan.supp"
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Why thread-local storage is not scanned, and what is suppressed: see the file.
  export LSAN_OPTIONS="use_tls=0:suppressions=$supp:print_suppressions=0"
fi

bash scripts/instalar.sh

BUILD_DIR=${BUILD_DIR:-build}
envfile=$(mktemp /tmp/calculos-fb.XXXXXX)
trap 'bash scripts/firebird-servidor.sh parar "$envfile"' EXIT
bash scripts/firebird-servidor.sh iniciar "$envfile"
set -a; . "$envfile"; set +a

ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
