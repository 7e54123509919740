#!/usr/bin/env bash
# Starts or stops the Firebird server on 127.0.0.1:3050 for the tests.
#   firebird-servidor.sh iniciar <file-for-env>   writes FIREBIRD_TEST_* variables into the file
#   firebird-servidor.sh parar <file-for-env>
# Every start creates a test user of its own (a fresh name and a random password, never
# printed), on the server it starts or on one it finds running; the stop drops that user
# again. A server this script started is stopped by the process ids it recorded at the
# start (the guardian and the server it runs), never by a process name; a server that was
# already running is left running. The pid file lives in a private folder made for this
# start (mktemp -d), named in the env file and removed by the stop.
set -euo pipefail
acao=${1:-}; envfile=${2:-}
if [ -z "$acao" ] || [ -z "$envfile" ]; then echo "uso: $0 iniciar|parar <arquivo-env>" >&2; exit 2; fi
SEC=/var/lib/firebird/3.0/system/security3.fdb
GUARDA=/usr/sbin/fbguard
SERVIDOR=/usr/sbin/firebird
porta_ocupada() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

# Runs user statements read from standard input: in-process on the security database
# while no server holds the file, or through the running server, which refuses remote
# access to its security database: there the statements run as SYSDBA in a scratch
# database made for them and dropped again (user statements reach the security database
# from any attachment). Nothing secret goes on a command line.
isql_seguranca() {
  if [ "$1" = servidor ]; then
    local rascunho
    rascunho=$(mktemp -d "${TMPDIR:-/tmp}/calculos-fbusr.XXXXXX")
    # The server may run as another user: it writes the scratch database here.
    chmod 0777 "$rascunho"
    # shellcheck disable=SC1091
    ( . /etc/firebird/3.0/SYSDBA.password
      { printf "create database '127.0.0.1:%s/usuarios.fdb' user '%s' password '%s';\n" \
          "$rascunho" "$ISC_USER" "$ISC_PASSWORD"
        cat
        printf 'drop database;\n'; } | isql-fb -q ) >/dev/null
    local r=$?
    rm -rf -- "$rascunho"
    return $r
  else
    isql-fb -q -user SYSDBA "$SEC" >/dev/null
  fi
}

# True when the pid is alive and runs that program (a pid the system gave to another
# process since is left alone).
roda() {
  local pid=$1 programa=$2 cmd
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  cmd=$(tr '\0' '\n' < "/proc/$pid/cmdline" | head -n 1)
  [ "$cmd" = "$programa" ]
}

esperar_fim() {
  local pid=$1 programa=$2
  for _ in $(seq 1 100); do roda "$pid" "$programa" || return 0; sleep 0.1; done
  return 1
}

valor() { grep "^$1=" "$envfile" 2>/dev/null | head -n 1 | cut -d= -f2- || true; }

case "$acao" in
iniciar)
  usuario=CALCTEST_$(head -c 4 /dev/urandom | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
  senha=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  criar="create user $usuario password '$senha';
commit;"
  estado=$(mktemp -d "${TMPDIR:-/tmp}/calculos-fb.XXXXXX")
  guarda=; servidor=
  if porta_ocupada; then
    echo "Firebird já está ouvindo em 127.0.0.1:3050; usando o servidor existente." >&2
    printf '%s\n' "$criar" | isql_seguranca servidor
  else
    printf '%s\n' "$criar" | isql_seguranca local
    "$GUARDA" -daemon -forever -pidfile "$estado/firebird.pid"
    for _ in $(seq 1 50); do porta_ocupada && break; sleep 0.2; done
    porta_ocupada || { echo "O servidor Firebird não subiu." >&2; exit 1; }
    # The pid file holds the server's pid; the guardian is its parent.
    for _ in $(seq 1 50); do [ -s "$estado/firebird.pid" ] && break; sleep 0.1; done
    servidor=$(tr -dc '0-9' < "$estado/firebird.pid")
    guarda=$(ps -o ppid= -p "$servidor" | tr -dc '0-9')
    roda "$guarda" "$GUARDA" || { echo "O guardião do Firebird não foi encontrado." >&2; exit 1; }
  fi
  {
    echo "FIREBIRD_ESTADO=$estado"
    echo "FIREBIRD_GUARDA_PID=$guarda"
    echo "FIREBIRD_SERVER_PID=$servidor"
    echo "FIREBIRD_TEST_HOST=127.0.0.1"
    echo "FIREBIRD_TEST_USER=$usuario"
    echo "FIREBIRD_TEST_PASSWORD=$senha"
  } > "$envfile"
  chmod 600 "$envfile"
  ;;
parar)
  estado=$(valor FIREBIRD_ESTADO)
  guarda=$(valor FIREBIRD_GUARDA_PID)
  servidor=$(valor FIREBIRD_SERVER_PID)
  usuario=$(valor FIREBIRD_TEST_USER)
  # Only the names this script makes: the user name goes into a statement.
  [[ "$usuario" =~ ^CALCTEST_[0-9A-F]{8}$ ]] || usuario=
  remover="drop user $usuario;
commit;"
  if [ -n "$guarda" ] || [ -n "$servidor" ]; then
    # The guardian first, so it does not start the server again; then the server.
    if roda "$guarda" "$GUARDA"; then
      kill "$guarda" 2>/dev/null || true
      esperar_fim "$guarda" "$GUARDA" || kill -KILL "$guarda" 2>/dev/null || true
    fi
    if roda "$servidor" "$SERVIDOR"; then
      kill "$servidor" 2>/dev/null || true
      esperar_fim "$servidor" "$SERVIDOR" || kill -KILL "$servidor" 2>/dev/null || true
    fi
  fi
  # Through whatever server now listens (one found running stays up), else in-process.
  if [ -n "$usuario" ]; then
    modo=local; porta_ocupada && modo=servidor
    printf '%s\n' "$remover" | isql_seguranca "$modo" || echo "O usuário $usuario não foi removido." >&2
  fi
  # The private folder this start made, and nothing else.
  if [ -n "$estado" ] && [ -d "$estado" ] && [[ "$(basename "$estado")" == calculos-fb.* ]]; then
    rm -rf -- "$estado"
  fi
  rm -f "$envfile"
  ;;
*)
  echo "uso: $0 iniciar|parar <arquivo-env>" >&2; exit 2
  ;;
esac
