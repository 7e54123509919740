#!/usr/bin/env bash
# Creates an embedded Firebird database from schema scripts:
#   criar_banco.sh <destination.fdb> <script.sql>...
# ISQL names the isql program when it is not isql-fb on the PATH.
# Firebird refuses to create over an existing file, and a failed run must not leave a
# half-built database behind, so the file is built beside the destination and moved in.
set -euo pipefail
destino=$1; shift
[ $# -gt 0 ] || { echo "uso: $0 <destino.fdb> <script.sql>..." >&2; exit 2; }

mkdir -p "$(dirname "$destino")"
temporario="$destino.criando.fdb"
roteiro=$(mktemp "${TMPDIR:-/tmp}/criar_banco.XXXXXX.sql")
trap 'rm -f "$roteiro" "$temporario"' EXIT
rm -f "$temporario"

{
  printf "CREATE DATABASE '%s' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n" "$temporario"
  for script in "$@"; do
    cat "$script"
    echo
  done
} > "$roteiro"

# -bail: the first failing statement ends the run with a non-zero status.
"${ISQL:-isql-fb}" -q -bail -i "$roteiro" </dev/null
chmod 0644 "$temporario"
mv -f "$temporario" "$destino"
