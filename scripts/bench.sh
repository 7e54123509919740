#!/usr/bin/env bash
# Builds and runs every benchmark of bench/ on the tests' Firebird server and in-process,
# printing one line per measurement:
#   <operation> (<server|embedded>): module <ms> ms, floor <ms> ms, ratio <x.xx>
# A server already listening on 127.0.0.1:3050 with FIREBIRD_TEST_HOST, FIREBIRD_TEST_USER
# and FIREBIRD_TEST_PASSWORD set in the environment is used as it is; otherwise the server
# is started for the run and stopped again, as scripts/testar.sh does.
#   bash scripts/bench.sh [repetitions]    (at least 15, the default)
# The repetitions are those of the operations measured in turns (bench_operacoes,
# bench_resumo, bench_planilha). bench_lote and bench_importacao repeat whole runs of
# 1,000 items and 10,000 rows and keep their own counts (3), so the script ends in under
# two minutes on a built tree. bench_lote_janela then runs the batch in its windows once,
# on LOTE_ITENS rows and items (20000 unless set; about a quarter of an hour at 20000).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
repeticoes=${1:-15}
# Every benchmark program of bench/; a new one is added here and in bench/CMakeLists.txt.
BENCHMARKS=(bench_operacoes bench_lote bench_importacao bench_planilha bench_resumo bench_lote_janela)

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target calculos_templates "${BENCHMARKS[@]}" >/dev/null

porta_ocupada() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }
if porta_ocupada && [ -n "${FIREBIRD_TEST_HOST:-}" ] && [ -n "${FIREBIRD_TEST_USER:-}" ] \
   && [ -n "${FIREBIRD_TEST_PASSWORD+x}" ]; then
  :
else
  envfile=$(mktemp /tmp/calculos-fb.XXXXXX)
  trap 'bash scripts/firebird-servidor.sh parar "$envfile"' EXIT
  bash scripts/firebird-servidor.sh iniciar "$envfile"
  set -a; . "$envfile"; set +a
fi

for b in "${BENCHMARKS[@]}"; do
  case "$b" in
    bench_lote|bench_importacao) "$BUILD_DIR/bin/$b" ;;
    bench_lote_janela) "$BUILD_DIR/bin/$b" "${LOTE_ITENS:-20000}" ;;
    *) "$BUILD_DIR/bin/$b" "$repeticoes" ;;
  esac
done
