#!/usr/bin/env bash
# Fresh machine to the module running on the demo store databases: installs, builds,
# builds the demo databases when they are missing, and opens the module in the stand-in
# host. Without a display it runs a scripted session off-screen and prints what it shows.
#   bash scripts/demo.sh                    window on a display, else the demo session
#   bash scripts/demo.sh --roteiro FILE     this session script instead (off-screen unless
#                                           a display is there)
set -euo pipefail

roteiro=""
if [ "${1:-}" = "--roteiro" ]; then
  roteiro=$(realpath "${2:?"uso: demo.sh [--roteiro arquivo]"}")
fi
cd "$(dirname "$0")/.."

bash scripts/instalar.sh

BUILD_DIR=${BUILD_DIR:-build}
BIN="$BUILD_DIR/bin"
DEMO="$BUILD_DIR/demo"
if [ ! -f "$DEMO/dbconfig.ini" ] || [ ! -f "$DEMO/dunmir.fdb" ] || [ ! -f "$DEMO/precos.xlsx" ]; then
  echo "Construindo as bases de demonstração em $DEMO ..."
  rm -rf "$DEMO"
  "$BIN/construir_demo" "$DEMO" "$BUILD_DIR/templates"
fi
# The module reads dbconfig.ini from the folder of the host executable.
cp "$DEMO/dbconfig.ini" "$BIN/dbconfig.ini"
# So is the column mapping of the batch import, written with the demo workbook.
cp "$DEMO/config_columns.ini" "$BIN/config_columns.ini"

# The demo databases open in-process, where Firebird does not check the password; the
# host still takes it the safe way, from the environment, never from the command line.
export CALCULOS_SENHA_DEMO=${CALCULOS_SENHA_DEMO:-}
host=("$BIN/calculos-host" --banco "$(realpath "$DEMO/dunmir.fdb")" --usuario DEMO
      --senha-env CALCULOS_SENHA_DEMO --titulo "Cálculos de Produtos" --valor-host 7)

if [ -n "${DISPLAY:-}" ] && [ -z "$roteiro" ]; then
  exec "${host[@]}"
fi
if [ -z "$roteiro" ]; then
  roteiro=tools/demo/sessao-demo.txt
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "Sem tela (DISPLAY vazio): a sessão $roteiro roda fora da tela."
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
exec "${host[@]}" --roteiro "$roteiro" --captura "$BUILD_DIR/demo/sessao-demo.png"
