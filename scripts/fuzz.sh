#!/usr/bin/env bash
# Fuzzes the readers of outside input for a while: builds the libFuzzer targets of
# tests/fuzz with clang, AddressSanitizer and UndefinedBehaviorSanitizer in their own build
# folder, runs every target at the same time for the given seconds (default 60), and prints
# per target the executions, the crashes and where their reproducers are.
#   scripts/fuzz.sh [seconds]
# A reproducer runs again with: build-fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail

segundos=${1:-60}
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${CALCULOS_FUZZ_BUILD:-$raiz/build-fuzz}
alvos=(inifile formatonumero planilha arquivolista roteiro)

CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALCULOS_FUZZ=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${alvos[@]/#/fuzz_}" >/dev/null

# The targets write their inputs to temporary files: in memory where the machine offers it.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# Leaks of outside libraries that are not the module's, each explained in the file.
export LSAN_OPTIONS="suppressions=$raiz/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for alvo in "${alvos[@]}"; do
  trabalho="$build/fuzz/$alvo"
  rm -rf "$trabalho"
  mkdir -p "$trabalho/corpus" "$trabalho/falhas"
  # New inputs go to the work folder's corpus; the seeds in the repository stay as they are.
  # The memory bounds make a reader that grows without limit a failure too.
  ( cd "$trabalho" && "$build/fuzz/fuzz_$alvo" -max_total_time="$segundos" -timeout=10 \
      -rss_limit_mb=1024 -malloc_limit_mb=512 -print_final_stats=1 \
      -artifact_prefix="$trabalho/falhas/" corpus "$raiz/tests/fuzz/corpus/$alvo" ) >"$trabalho/log.txt" 2>&1 &
done
wait || true

estado=0
for alvo in "${alvos[@]}"; do
  trabalho="$build/fuzz/$alvo"
  execucoes=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$trabalho/log.txt" | grep -o '[0-9]*$' || true)
  falhas=$(find "$trabalho/falhas" -type f | wc -l)
  echo "$alvo: ${execucoes:-?} execuções, $falhas falhas (log $trabalho/log.txt)"
  if [ "$falhas" -gt 0 ]; then
    estado=1
    find "$trabalho/falhas" -type f -printf '  reprodução: %p\n'
  fi
done
exit $estado
