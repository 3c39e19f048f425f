#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarquel --restaurar from a terminal without a display: on a new PC the program's own server
# is made, the copy restored into it and the server stopped again; while the program is open
# on its folder nothing happens; a missing file name is told.
#
# Needs TARQUEL_TEST_SOCKET (a server where root logs in without a password) and
# TARQUEL_BINARY_DIR (the build with tarquel and tarquel_testserver).
#
# shellcheck disable=SC2016,SC2154 # backquotes in single quotes are SQL; checks.sh counts failures

set -euo pipefail

SOURCE_DIR=${TARQUEL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BINARY_DIR=${TARQUEL_BINARY_DIR:?TARQUEL_BINARY_DIR must name the build folder}
SOCKET=${TARQUEL_TEST_SOCKET:?TARQUEL_TEST_SOCKET must name the test server socket}
PROGRAM=$BINARY_DIR/tarquel
TEST_SERVER=$BINARY_DIR/tests/tarquel_testserver
SCHEMA=$SOURCE_DIR/db/schema.sql

RUN_ID=$$_${RANDOM}
DB=tq_restaurar_$RUN_ID
WORK=$(mktemp -d "${TMPDIR:-/tmp}/test_restaurar.XXXXXX")

# shellcheck source=tests/support/checks.sh
source "$SOURCE_DIR/tests/support/checks.sh"

sql() {
    mariadb --no-defaults --default-character-set=utf8mb4 -uroot "$@"
}

cleanup() {
    "$TEST_SERVER" stop "$WORK/nueva/data/tarquel" >/dev/null 2>&1 || true
    sql -S "$SOCKET" -e "DROP DATABASE IF EXISTS \`$DB\`" || true
    rm -rf -- "$WORK"
}
if [[ -z ${KEEP_WORK:-} ]]; then
    trap cleanup EXIT
fi

# new_home NAME [KEY VALUE...]: a fresh home; with keys, a settings file holding them.
new_home() {
    local home=$WORK/$1
    shift
    mkdir -p "$home/config/tarquel" "$home/data" "$home/tmp" "$home/media"
    if [[ $# -gt 0 ]]; then
        printf '[database]\n' >"$home/config/tarquel/tarquel.conf"
        while [[ $# -gt 0 ]]; do
            printf '%s=%s\n' "$1" "$2" >>"$home/config/tarquel/tarquel.conf"
            shift 2
        done
    fi
    printf '%s' "$home"
}

# in_home HOME COMMAND...: runs the command with every folder it uses inside HOME, and no display.
in_home() {
    local home=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" TMPDIR="$home/tmp" TARQUEL_MEDIA_ROOTS="$home/media" "$@"
}

# Everything about the three tables that a restore must bring back.
snapshot() {
    local table
    for table in clientes articulos clientesxarticulos; do
        sql "$@" -N -B -e "CHECKSUM TABLE \`$table\` EXTENDED" | cut -f2
        sql "$@" -N -B -e "SELECT * FROM \`$table\` ORDER BY id"
    done
}

count_copies() {
    find "$1/tarquel-respaldos" -maxdepth 1 -name 'tarquel-*.sql.gz' 2>/dev/null | grep -c . || true
}

# ---------------------------------------------------------------------------------------
echo '# The copy to restore, made by the backup script on the school'"'"'s old PC'
{
    printf 'CREATE DATABASE `%s` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n' "$DB"
    printf 'USE `%s`;\n' "$DB"
    grep -v -E '^(CREATE DATABASE|USE) ' "$SCHEMA"
} | sql -S "$SOCKET"
sql -S "$SOCKET" "$DB" <<'SQL'
INSERT INTO clientes VALUES (1, 'Muñoz Ñandú, José', '4412', 0, 0, 'Docentes'),
  (2, 'O''Brien (el \\ Gordo)', '', 0, 0, 'Hijos de');
INSERT INTO articulos VALUES (1, '7790001', 'Café; con leche', 350), (2, 'ÑU-01', 'Alfajor', 220.5);
INSERT INTO clientesxarticulos VALUES (1, 1, 1, '2024-03-01', 2, '0000-00-00'),
  (2, 2, 2, '2024-03-02', 0.5, '2024-3-5');
SQL
old_pc=$(new_home old-pc socket "$SOCKET" name "$DB")
in_home "$old_pc" "$SOURCE_DIR/scripts/guarda.sh" >/dev/null
copy=$(find "$old_pc/tarquel-respaldos" -name 'tarquel-*.sql.gz' | head -n 1)
check 'the old PC made a copy' test -n "$copy"
expected=$(snapshot -S "$SOCKET" "$DB")

# ---------------------------------------------------------------------------------------
echo '# A restore needs a file'
rc=0
message=$(in_home "$old_pc" "$PROGRAM" --restaurar 2>&1) || rc=$?
check 'without a file it exits 2' test "$rc" -eq 2
check 'and says what is missing' grep -q 'Falta el archivo de la copia: tarquel --restaurar ARCHIVO' <<<"$message"

# ---------------------------------------------------------------------------------------
echo '# No restore while the program is open on its folder'
open_pc=$(new_home open-pc)
mkdir -p "$open_pc/data/tarquel"
exec {lock_fd}>"$open_pc/data/tarquel/tarquel.lock"
flock -n "$lock_fd"
rc=0
message=$(in_home "$open_pc" "$PROGRAM" --restaurar "$copy" 2>&1) || rc=$?
exec {lock_fd}>&-
check 'a restore while the program is open exits 1' test "$rc" -eq 1
check 'and says the program is open' grep -q 'el programa está abierto en esta cuenta' <<<"$message"
check 'no server was made for it' test ! -e "$open_pc/data/tarquel/mariadb"
check 'no copy was made for it' test "$(count_copies "$open_pc")" -eq 0

# ---------------------------------------------------------------------------------------
echo '# On a new PC: the program'"'"'s own server is made, filled from the copy and stopped'
new_pc=$(new_home nueva)
rc=0
message=$(in_home "$new_pc" "$PROGRAM" --restaurar "$copy" 2>&1) || rc=$?
check 'the restore exits 0 without a display' test "$rc" -eq 0
check 'it says the copy was whole' grep -q 'está completa (clientes 2, articulos 2, clientesxarticulos 2 filas)' <<<"$message"
check 'it says the rows are those of the copy' \
    grep -q 'Copia restaurada en la base de datos tarquel: clientes 2, articulos 2, clientesxarticulos 2 filas, las mismas que en la copia' <<<"$message"
check 'it saved the (empty) data it found first' test "$(count_copies "$new_pc")" -eq 1
check 'it says the server stopped' grep -q 'La base de datos del programa se detuvo' <<<"$message"
server_dir=$new_pc/data/tarquel
if sql -S "$server_dir/mariadb.sock" -e 'SELECT 1' >/dev/null 2>&1; then
    fail 'the server it started is stopped'
else
    ok 'the server it started is stopped'
fi
if "$TEST_SERVER" start-private "$server_dir"; then
    actual=$(snapshot -S "$server_dir/mariadb.sock" tarquel 2>&1 || true)
    if [[ $actual == "$expected" ]]; then
        ok 'the new PC holds the rows of the old one'
    else
        fail 'the new PC holds the rows of the old one' \
            "$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -20)"
    fi
    "$TEST_SERVER" stop "$server_dir" || true
else
    fail 'the restored server starts again'
fi
[[ $failures -eq 0 ]] || printf '%s\n' "$message" >&2

# ---------------------------------------------------------------------------------------
checks_summary
