#!/usr/bin/env bash
# Installs every Debian package the module, its demo and its tests need, then builds.
# Safe to run again: packages already present are not fetched, the build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

PACOTES=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-translations-l10n qt6-charts-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libxlsxwriter-dev libzip-dev libfreexl-dev
  xvfb xauth
)

faltando=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltando+=("$p")
done
if [ ${#faltando[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Instalando: ${faltando[*]}"
  $SUDO apt-get update -qq
  # The server package asks for a SYSDBA password; take its default without prompting.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${faltando[@]}" >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build}
# CALCULOS_CMAKE_OPCOES: further options, such as the sanitizer build of testar.sh.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CALCULOS_CMAKE_OPCOES:-} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
