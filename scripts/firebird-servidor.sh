#!/usr/bin/env bash
# Starts or stops the Firebird server on 127.0.0.1:3050 for the tests.
#   firebird-servidor.sh iniciar <file-for-env>   writes FIREBIRD_TEST_* variables into the file
#   firebird-servidor.sh parar <file-for-env>
# The test user gets a fresh random password on every start; it is never printed.
set -euo pipefail
acao=$1; envfile=$2
SEC=/var/lib/firebird/3.0/system/security3.fdb
porta_ocupada() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$acao" in
iniciar)
  usuario=CALCTEST
  senha=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  if porta_ocupada; then
    echo "Firebird já está ouvindo em 127.0.0.1:3050; usando o servidor existente." >&2
    # shellcheck disable=SC1091
    . /etc/firebird/3.0/SYSDBA.password
    printf "create or alter user %s password '%s';\ncommit;\n" "$usuario" "$senha" \
      | ISC_USER=$ISC_USER ISC_PASSWORD=$ISC_PASSWORD isql-fb -q "127.0.0.1:$SEC" >/dev/null
    echo "FIREBIRD_SERVER_PID=" > "$envfile"
  else
    # While the server is down the security database opens in-process.
    printf "create or alter user %s password '%s';\ncommit;\n" "$usuario" "$senha" \
      | isql-fb -q -user SYSDBA "$SEC" >/dev/null
    /usr/sbin/fbguard -daemon -forever -pidfile /tmp/calculos-fbguard.pid
    for _ in $(seq 1 50); do porta_ocupada && break; sleep 0.2; done
    porta_ocupada || { echo "O servidor Firebird não subiu." >&2; exit 1; }
    echo "FIREBIRD_SERVER_PID=$(cat /tmp/calculos-fbguard.pid)" > "$envfile"
  fi
  {
    echo "FIREBIRD_TEST_HOST=127.0.0.1"
    echo "FIREBIRD_TEST_USER=$usuario"
    echo "FIREBIRD_TEST_PASSWORD=$senha"
  } >> "$envfile"
  chmod 600 "$envfile"
  ;;
parar)
  pid=$(grep '^FIREBIRD_SERVER_PID=' "$envfile" 2>/dev/null | cut -d= -f2 || true)
  if [ -n "${pid:-}" ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    pkill -f '^/usr/sbin/firebird$' 2>/dev/null || true
  fi
  rm -f "$envfile"
  ;;
esac
