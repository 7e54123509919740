#!/usr/bin/env bash
# Fresh machine to green tests: installs, builds, starts the Firebird server the tests
# need, runs every test and stops the server again, whatever the outcome.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar.sh

BUILD_DIR=${BUILD_DIR:-build}
envfile=$(mktemp /tmp/calculos-fb.XXXXXX)
trap 'bash scripts/firebird-servidor.sh parar "$envfile"' EXIT
bash scripts/firebird-servidor.sh iniciar "$envfile"
set -a; . "$envfile"; set +a

ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
