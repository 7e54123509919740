#!/usr/bin/env bash
# Fresh machine to the module running on the demo store databases: installs, builds,
# builds the demo databases when they are missing, and opens the module in the stand-in
# host. Without a display it runs a scripted session off-screen and prints what it shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar.sh

BUILD_DIR=${BUILD_DIR:-build}
BIN="$BUILD_DIR/bin"
DEMO="$BUILD_DIR/demo"
if [ ! -f "$DEMO/dbconfig.ini" ] || [ ! -f "$DEMO/dunmir.fdb" ]; then
  echo "Construindo as bases de demonstração em $DEMO ..."
  rm -rf "$DEMO"
  "$BIN/construir_demo" "$DEMO" "$BUILD_DIR/templates"
fi
# The module reads dbconfig.ini from the folder of the host executable.
cp "$DEMO/dbconfig.ini" "$BIN/dbconfig.ini"

host=("$BIN/calculos-host" --banco "$(realpath "$DEMO/dunmir.fdb")" --usuario DEMO
      --titulo "Cálculos de Produtos" --valor-host 7)

if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--roteiro" ]; then
  exec "${host[@]}"
fi
roteiro=${2:-tools/demo/sessao-demo.txt}
if [ -z "${DISPLAY:-}" ]; then
  echo "Sem tela (DISPLAY vazio): a sessão de demonstração roda fora da tela."
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} exec "${host[@]}" --roteiro "$roteiro"
