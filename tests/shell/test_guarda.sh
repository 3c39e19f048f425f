#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The backup script against the test run's MariaDB server: what it dumps restores to the
# same tables and rows, copies reach the removable media, old copies rotate, failures
# leave nothing half-written, and the password never shows in the process list.
#
# Needs TARQUEL_TEST_SOCKET (a server where root logs in without a password).
#
# shellcheck disable=SC2016 # '$(...)' and backquotes in single quotes are test data

set -euo pipefail

SOURCE_DIR=${TARQUEL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
SCRIPT=$SOURCE_DIR/scripts/guarda.sh
SCHEMA=$SOURCE_DIR/db/schema.sql
SOCKET=${TARQUEL_TEST_SOCKET:?TARQUEL_TEST_SOCKET must name the test server socket}

RUN_ID=$$_${RANDOM}
DB=tq_guarda_$RUN_ID
DB_USER=tq_guarda_$RUN_ID
# Everything an option file or an INI file could trip over: blanks (one at the end),
# quotes, '#', ';', ',', a backslash, '$(...)', a leading '@' and a non-ASCII letter.
DB_PASSWORD='@Cl4ve #1 "secreta";x,y \ ñ $(id) it'"'"'s '
WORK=$(mktemp -d "${TMPDIR:-/tmp}/test_guarda.XXXXXX")
COPY_PATTERN='tarquel-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9][0-9][0-9][0-9][0-9]*.sql.gz'

# shellcheck source=tests/support/checks.sh
source "$SOURCE_DIR/tests/support/checks.sh"

matches() {
    [[ $1 =~ $2 ]]
}

sql() {
    mariadb --no-defaults --default-character-set=utf8mb4 -S "$SOCKET" -uroot "$@"
}

cleanup() {
    sql -e "DROP DATABASE IF EXISTS \`$DB\`; DROP USER IF EXISTS '$DB_USER'@'localhost'" || true
    rm -rf -- "$WORK"
}
# KEEP_WORK=1 keeps the databases and files of a run for a look afterwards.
if [[ -z ${KEEP_WORK:-} ]]; then
    trap cleanup EXIT
fi

# A value as QSettings writes it into an INI file: plain when harmless, otherwise
# quoted with \ and " escaped; a leading '@' is doubled.
ini_quote() {
    local v=$1
    [[ $v == @* ]] && v=@$v
    if [[ $v =~ ^[A-Za-z0-9_./-]*$ ]]; then
        printf '%s' "$v"
    else
        v=${v//\\/\\\\}
        v=${v//\"/\\\"}
        printf '"%s"' "$v"
    fi
}

# new_home NAME KEY VALUE...: a fresh home with its own config, data, temp and media
# folders, and a settings file with the given [database] keys.
new_home() {
    local home=$WORK/$1
    shift
    mkdir -p "$home/config/tarquel" "$home/data" "$home/tmp" "$home/media"
    {
        printf '[General]\nunrelated=1\n\n[database]\n'
        while [[ $# -gt 0 ]]; do
            # The password is read as written, to the end of its line: never quoted.
            if [[ $1 == password ]]; then
                printf '%s=%s\n' "$1" "$2"
            else
                printf '%s=%s\n' "$1" "$(ini_quote "$2")"
            fi
            shift 2
        done
    } >"$home/config/tarquel/tarquel.conf"
    printf '%s' "$home"
}

# run_guarda HOME [VAR=VALUE...]: runs the script as the program does, without
# arguments, in an environment that points every folder it uses into HOME.
run_guarda() {
    local home=$1
    shift
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        USER=tarquel-test TMPDIR="$home/tmp" TARQUEL_MEDIA_ROOTS="$home/media" "$@" "$SCRIPT" >/dev/null
}

# Good copies in a folder (not those that failed their check), oldest first.
copies_in() {
    local dir=$1
    [[ -d $dir ]] || return 0
    (cd "$dir" && find . -maxdepth 1 -type f -name "$COPY_PATTERN" ! -name '*-FALLIDA.sql.gz' -printf '%f\n' |
        LC_ALL=C sort)
}

count_copies() {
    copies_in "$1" | grep -c . || true
}

last_log_line() {
    tail -n 1 "$1/tarquel-respaldos/tarquel-respaldos.log" 2>/dev/null || true
}

leftovers() {
    find "$1" \( -name '*.part' -o -name '*.cnf' -o -name '*.err' \) -print
}

# pre_create DIR NAME...: old copies that the rotation may delete, each a valid gzip.
pre_create() {
    local dir=$1 name
    shift
    mkdir -p "$dir"
    for name in "$@"; do
        printf 'old copy %s\n' "$name" | gzip -c >"$dir/$name"
        touch -d '2020-01-01 12:00' "$dir/$name"
    done
}

# Everything about the three tables that a restore must bring back.
snapshot() {
    local db=$1 table
    for table in clientes articulos clientesxarticulos; do
        sql -N -B -e "SHOW CREATE TABLE \`$db\`.\`$table\`"
        sql -N -B -e "CHECKSUM TABLE \`$db\`.\`$table\` EXTENDED"
        sql -N -B -e "SELECT * FROM \`$db\`.\`$table\` ORDER BY id"
    done
}

# ---------------------------------------------------------------------------------------
echo '# Settings file read the way the program reads it'
# Each raw value (the text after "key=") with what QSettings 6 hands the program.
parser_cases=(
    'plain' 'plain'
    '  spaced value  ' 'spaced value'
    '"a b"' 'a b'
    '" lead and trail "' ' lead and trail '
    '"x;y,z"' 'x;y,z'
    'q\"uo\\te' 'q"uo\te'
    '"Ñu \"q\" #x;y,z \\ $(id)"' 'Ñu "q" #x;y,z \ $(id)'
    '@@at' '@at'
    '"@@a b;c"' '@a b;c'
    'abc ;a comment' 'abc'
    'a,b' ''
    '\x41\102\q' 'AB'
    '"tab\there=eq#h'"'"'ap"' $'tab\there=eq#h\'ap'
    '\xe9\x20ac!' 'é€!'
    'ñandú' 'ñandú'
    '"x" y "z" ' 'xy z'
    'kept\t  ' $'kept\t'
    'c\x1\x64' $'c\001d'
    '' ''
)
for ((i = 0; i < ${#parser_cases[@]}; i += 2)); do
    raw=${parser_cases[i]}
    expected=${parser_cases[i + 1]}
    actual=$(
        # shellcheck source=/dev/null
        source "$SCRIPT"
        ini_unescape "$raw"
        printf '%s.' "$INI_VALUE"
    )
    actual=${actual%.}
    if [[ $actual == "$expected" ]]; then
        ok "value $raw"
    else
        fail "value $raw" "expected [$expected]" "got      [$actual]"
    fi
done

ini_file=$WORK/read.conf
# shellcheck disable=SC1003 # 'one\' ends in a backslash on purpose: a continued line
printf '%s\r\n' '; a comment' '[General]' 'name=general' '[database]' 'host = ' 'Name=upper' \
    'name=first' '[backup]' 'name=other' '[ database ]' 'name=last' 'port=3307' 'user=one\' 'two' \
    >"$ini_file"
# ini_case KEY EXPECTED|-: what ini_read finds for KEY in [database]; - for absent.
ini_case() {
    local actual
    actual=$(
        # shellcheck source=/dev/null
        source "$SCRIPT"
        if ini_read "$ini_file" database "$1"; then printf '%s.' "$INI_VALUE"; else printf -- '-.'; fi
    )
    actual=${actual%.}
    if [[ $actual == "$2" ]]; then
        ok "key database/$1"
    else
        fail "key database/$1" "expected [$2]" "got      [$actual]"
    fi
}
ini_case name last
ini_case Name upper
ini_case port 3307
ini_case host ''
ini_case user onetwo
ini_case password -
ini_case unrelated -

# raw_case LINE EXPECTED: the password of a [database] section holding LINE, as ini_raw reads it.
raw_case() {
    local actual
    printf '[database]\r\nuser=x\r\n%s\r\n[otra]\r\npassword=no\r\n' "$1" >"$WORK/raw.conf"
    actual=$(
        # shellcheck source=/dev/null
        source "$SCRIPT"
        if ini_raw "$WORK/raw.conf" database password; then printf '%s.' "$INI_VALUE"; else printf -- '-.'; fi
    )
    actual=${actual%.}
    if [[ $actual == "$2" ]]; then
        ok "password line $1"
    else
        fail "password line $1" "expected [$2]" "got      [$actual]"
    fi
}
raw_case 'password=pan,queso' 'pan,queso'
raw_case 'password=a;b' 'a;b'
raw_case 'password="entre comillas"' '"entre comillas"'
raw_case "password='simple'" "'simple'"
raw_case 'password= con espacios ' ' con espacios '
raw_case 'password=barra\n=igual' 'barra\n=igual'
raw_case '  password =x' 'x'
raw_case 'contrasena=x' -

# ---------------------------------------------------------------------------------------
echo '# A copy restores to the same tables and rows'
{
    printf 'CREATE DATABASE `%s` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n' "$DB"
    printf 'USE `%s`;\n' "$DB"
    grep -v -E '^(CREATE DATABASE|USE) ' "$SCHEMA"
} | sql
sql "$DB" <<'SQL'
SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';
INSERT INTO clientes VALUES
  (1, 'Muñoz Ñandú, José', '4412-3456', 0, 1500.50, 'Docentes'),
  (2, 'Peña "el \\ Gordo" O''Brien', '', 12.75, 0, 'Hijos de'),
  (3, 'Línea\npartida\tcon tab', '15 5555', 0, 0, 'No Docentes');
INSERT INTO articulos VALUES
  (1, '7790001', 'Café con leche', 350),
  (2, '7790002', 'Alfajor de maicena', 220.5),
  (3, 'ÑU-01', 'Medialuna (€ 0,5)', 90);
INSERT INTO clientesxarticulos VALUES
  (1, 1, 1, '2024-03-01', 2, '0000-00-00'),
  (2, 1, 2, '2024-03-01', 1, '2024-3-5'),
  (3, 2, 3, '2024-03-02', 0.5, '0000-00-00');
SQL

main_home=$(new_home main socket "$SOCKET" name "$DB")
mkdir -p "$main_home/media/PENDRIVE" "$main_home/media/TARJETA SD"
touch "$main_home/media/not-a-medium.txt"
before=$(snapshot "$DB")
rc=0
run_guarda "$main_home" || rc=$?
check 'a run against a working server exits 0' test "$rc" -eq 0
mapfile -t disk_copies < <(copies_in "$main_home/tarquel-respaldos")
if [[ ${#disk_copies[@]} -eq 1 ]]; then
    ok 'one copy on the hard disk'
else
    fail 'one copy on the hard disk' "found: ${disk_copies[*]:-none}"
fi
first_copy=${disk_copies[0]:-missing}
disk_file=$main_home/tarquel-respaldos/$first_copy
check 'the copy is named after date and time' \
    matches "$first_copy" '^tarquel-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}\.sql\.gz$'
check 'the copy is a sound gzip file' gzip -t "$disk_file"
check 'the copy holds the schema' grep -q "CREATE DATABASE .*\`$DB\`" <(gunzip -c "$disk_file")
for medium in PENDRIVE 'TARJETA SD'; do
    check "the same copy on the medium $medium" \
        cmp -s "$disk_file" "$main_home/media/$medium/tarquel-respaldos/$first_copy"
done
check 'a plain file among the media is left alone' test -f "$main_home/media/not-a-medium.txt"
for place in "$main_home/tarquel-respaldos" "$main_home/media/PENDRIVE/tarquel-respaldos" "$main_home/media/TARJETA SD/tarquel-respaldos"; do
    check "the copy's checksum is beside it in ${place#"$main_home"/}" \
        bash -c 'cd -- "$1" && sha256sum --status -c -- "$2.sha256"' _ "$place" "$first_copy"
done
log_line=$(last_log_line "$main_home")
if [[ $log_line =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ Copia\ de\ respaldo ]] &&
    [[ $log_line == *"$disk_file ($(stat -c %s "$disk_file") bytes)"* ]] &&
    [[ $log_line == *"$main_home/media/PENDRIVE/tarquel-respaldos/$first_copy"* ]] &&
    [[ $log_line == *"$main_home/media/TARJETA SD/tarquel-respaldos/$first_copy"* ]]; then
    ok 'the log names the time, every copy and its size'
else
    fail 'the log names the time, every copy and its size' "log: $log_line"
fi
check 'no temporary file is left behind' test -z "$(leftovers "$main_home")"

# Restore as onto an empty server: the database is gone, the dump recreates it.
sql -e "DROP DATABASE \`$DB\`"
rc=0
gunzip -c "$disk_file" | sql || rc=$?
check 'the copy restores without errors' test "$rc" -eq 0
after=$(snapshot "$DB" 2>&1 || true)
if [[ $after == "$before" ]]; then
    ok 'tables, checksums and rows are the same after the restore'
else
    fail 'tables, checksums and rows are the same after the restore' \
        "$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | head -20)"
fi
check 'accented names come back unchanged' test \
    "$(sql -N -B -e "SELECT nombre FROM \`$DB\`.clientes WHERE id = 1")" = 'Muñoz Ñandú, José'
check 'unpaid lines keep their 0000-00-00 date' test \
    "$(sql -N -B -e "SELECT COUNT(*) FROM \`$DB\`.clientesxarticulos WHERE fechapago = '0000-00-00'")" = 2

# ---------------------------------------------------------------------------------------
echo '# Only the newest 30 copies stay in each place'
rotation_home=$(new_home rotation socket "$SOCKET" name "$DB")
mkdir -p "$rotation_home/media/USB"
old_copies=()
for day in $(seq -w 1 31); do old_copies+=("tarquel-2020-01-${day}_120000.sql.gz"); done
pre_create "$rotation_home/tarquel-respaldos" "${old_copies[@]}"
for copy in "${old_copies[@]}"; do
    printf 'sum  %s\n' "$copy" >"$rotation_home/tarquel-respaldos/$copy.sha256"
done
pre_create "$rotation_home/media/USB/tarquel-respaldos" "${old_copies[@]:0:30}"
touch "$rotation_home/tarquel-respaldos/notas.txt" "$rotation_home/tarquel-respaldos/tarquel-manual.sql.gz"
rc=0
run_guarda "$rotation_home" || rc=$?
check 'the run with 31 old copies exits 0' test "$rc" -eq 0
for place in "$rotation_home/tarquel-respaldos" "$rotation_home/media/USB/tarquel-respaldos"; do
    mapfile -t kept < <(copies_in "$place")
    newest=${kept[${#kept[@]} - 1]:-none}
    check "30 copies remain in ${place#"$rotation_home"/}" test "${#kept[@]}" -eq 30
    if [[ $newest != tarquel-2020-* && $(last_log_line "$rotation_home") == *"$place/$newest"* ]]; then
        ok "the newest copy in ${place#"$rotation_home"/} is the new one"
    else
        fail "the newest copy in ${place#"$rotation_home"/} is the new one" "newest: $newest"
    fi
done
check 'the oldest copies went first' test ! -e "$rotation_home/tarquel-respaldos/${old_copies[0]}" \
    -a ! -e "$rotation_home/tarquel-respaldos/${old_copies[1]}" \
    -a -e "$rotation_home/tarquel-respaldos/${old_copies[2]}"
for copy in "${old_copies[@]:0:2}"; do
    check "the checksum of $copy went with it" test ! -e "$rotation_home/tarquel-respaldos/$copy.sha256"
done
check 'the checksum of a copy that stays stays' test -e "$rotation_home/tarquel-respaldos/${old_copies[2]}.sha256"
check 'other files in the folder are not rotated' test -e "$rotation_home/tarquel-respaldos/notas.txt" \
    -a -e "$rotation_home/tarquel-respaldos/tarquel-manual.sql.gz"

# A clock set back makes the new copy sort first; it must survive all the same.
future_home=$(new_home future socket "$SOCKET" name "$DB")
future_copies=()
for day in $(seq -w 1 31); do future_copies+=("tarquel-2099-01-${day}_120000.sql.gz"); done
pre_create "$future_home/tarquel-respaldos" "${future_copies[@]}"
rc=0
run_guarda "$future_home" || rc=$?
mapfile -t kept < <(copies_in "$future_home/tarquel-respaldos")
if [[ $rc -eq 0 && ${#kept[@]} -eq 30 && ${kept[0]} != tarquel-2099-* &&
    ! -e $future_home/tarquel-respaldos/${future_copies[1]} ]]; then
    ok 'a new copy that sorts before the old ones is kept'
else
    fail 'a new copy that sorts before the old ones is kept' "rc=$rc kept: ${kept[*]:0:3} ..."
fi

# ---------------------------------------------------------------------------------------
echo '# Two runs at once'
rc1=0 rc2=0
run_guarda "$main_home" &
pid1=$!
run_guarda "$main_home" &
pid2=$!
wait "$pid1" || rc1=$?
wait "$pid2" || rc2=$?
check 'both runs exit 0' test "$rc1" -eq 0 -a "$rc2" -eq 0
check 'each run wrote its own copy' test "$(count_copies "$main_home/tarquel-respaldos")" -eq 3
check 'each run wrote its own copy on the medium' \
    test "$(count_copies "$main_home/media/PENDRIVE/tarquel-respaldos")" -eq 3
check 'each run logged one line' test "$(wc -l <"$main_home/tarquel-respaldos/tarquel-respaldos.log")" -eq 3

# ---------------------------------------------------------------------------------------
echo '# The private server is the default'
private_home=$(new_home private name "$DB")
mkdir -p "$private_home/data/tarquel"
ln -s "$SOCKET" "$private_home/data/tarquel/mariadb.sock"
rc=0
# No media override: the real media folders of a user that does not exist hold nothing.
env HOME="$private_home" XDG_CONFIG_HOME="$private_home/config" XDG_DATA_HOME="$private_home/data" \
    USER="tarquel-nobody-$RUN_ID" TMPDIR="$private_home/tmp" "$SCRIPT" || rc=$?
check 'without host and socket the private server socket is used' \
    test "$rc" -eq 0 -a "$(count_copies "$private_home/tarquel-respaldos")" -eq 1
check 'the log says there was no removable medium' \
    grep -q 'no hay medios extraíbles montados' "$private_home/tarquel-respaldos/tarquel-respaldos.log"

# ---------------------------------------------------------------------------------------
echo '# A failed run leaves the copies as they were'
sql -e "CREATE USER '$DB_USER'@'localhost' IDENTIFIED BY '$(sed -e "s/\\\\/\\\\\\\\/g" -e "s/'/\\\\'/g" <<<"$DB_PASSWORD")';
        GRANT SELECT, SHOW VIEW, TRIGGER, LOCK TABLES, EVENT ON \`$DB\`.* TO '$DB_USER'@'localhost'"
failure_cases=(
    'missing-socket' "socket|$WORK/no-such-server.sock|name|$DB"
    'unknown-database' "socket|$SOCKET|name|tq_guarda_missing_$RUN_ID"
    'wrong-password' "socket|$SOCKET|name|$DB|user|$DB_USER|password|not-the-password"
)
for ((i = 0; i < ${#failure_cases[@]}; i += 2)); do
    case_name=${failure_cases[i]}
    IFS='|' read -r -a keys <<<"${failure_cases[i + 1]}"
    home=$(new_home "failure-$case_name" "${keys[@]}")
    mkdir -p "$home/media/USB"
    pre_create "$home/tarquel-respaldos" "${old_copies[@]}"
    rc=0
    run_guarda "$home" 2>/dev/null || rc=$?
    line=$(last_log_line "$home")
    check "$case_name: the run exits non-zero" test "$rc" -ne 0
    check "$case_name: no new copy, no old copy deleted" \
        test "$(count_copies "$home/tarquel-respaldos")" -eq 31 -a "$(count_copies "$home/media/USB/tarquel-respaldos")" -eq 0
    check "$case_name: no partial or temporary file" test -z "$(leftovers "$home")"
    if [[ $line =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9:]{8}\ ERROR:\ .+ ]]; then
        ok "$case_name: the log tells why"
    else
        fail "$case_name: the log tells why" "log: $line"
    fi
done

# An unforeseen error (here: no usable temporary folder) still ends in a log line.
home=$(new_home failure-tmpdir socket "$SOCKET" name "$DB")
rc=0
run_guarda "$home" TMPDIR="$home/no-such-folder" 2>/dev/null || rc=$?
line=$(last_log_line "$home")
if [[ $rc -ne 0 && $line == *ERROR:* && $(count_copies "$home/tarquel-respaldos") -eq 0 ]]; then
    ok 'an unforeseen error exits non-zero with a log line'
else
    fail 'an unforeseen error exits non-zero with a log line' "rc=$rc log: $line"
fi

# A medium that cannot take the copy: the others still get theirs, the run reports it.
home=$(new_home failure-medium socket "$SOCKET" name "$DB")
mkdir -p "$home/media/BIEN" "$home/media/ROTO"
touch "$home/media/ROTO/tarquel-respaldos" # a file where the folder should go
rc=0
run_guarda "$home" 2>/dev/null || rc=$?
line=$(last_log_line "$home")
check 'a failed medium makes the run exit non-zero' test "$rc" -ne 0
check 'the hard disk and the good medium still get the copy' \
    test "$(count_copies "$home/tarquel-respaldos")" -eq 1 -a "$(count_copies "$home/media/BIEN/tarquel-respaldos")" -eq 1
if [[ $line == *"guardada en $home/tarquel-respaldos/"*"ERROR: no se pudo copiar en $home/media/ROTO/tarquel-respaldos"* ]]; then
    ok 'the log names the copies made and the medium that failed'
else
    fail 'the log names the copies made and the medium that failed' "log: $line"
fi
check 'no partial file on the good medium' test -z "$(leftovers "$home")"

# ---------------------------------------------------------------------------------------
echo '# A copy made while a sale is being saved holds what its snapshot held'
real_dump=$(command -v mariadb-dump || command -v mysqldump)
mkdir -p "$WORK/snapshot-bin"
mkfifo "$WORK/dump-started" "$WORK/dump-go"
# Tells the test it was started (the tables are counted by then) and waits for its word
# before the real dump takes its snapshot. Both ends open the pipes for reading and writing,
# which never waits for the other end, and every read has a deadline: a run that fails before
# its dump, or a test that fails before its word, leaves no one waiting for ever.
cat >"$WORK/snapshot-bin/mariadb-dump" <<WRAPPER
#!/usr/bin/env bash
echo started 1<>"$WORK/dump-started"
read -r -t 120 _ <>"$WORK/dump-go" || exit 1
exec "$real_dump" "\$@"
WRAPPER
chmod +x "$WORK/snapshot-bin/mariadb-dump"

# waits_for_lock TEXT: true once a statement holding TEXT waits for a table lock.
waits_for_lock() {
    local n
    for ((n = 0; n < 600; n++)); do
        [[ $(sql -N -B -e "SELECT COUNT(*) FROM information_schema.PROCESSLIST
                WHERE STATE LIKE 'Waiting for table%lock' AND INFO LIKE '%$1%'") == [1-9]* ]] && return 0
        sleep 0.05
    done
    return 1
}

lines_before=$(sql -N -B -e "SELECT COUNT(*) FROM \`$DB\`.clientesxarticulos")
snapshot_home=$(new_home snapshot socket "$SOCKET" name "$DB")
mkdir -p "$snapshot_home/media/USB"
rc=0
exec {dump_started}<>"$WORK/dump-started"
run_guarda "$snapshot_home" PATH="$WORK/snapshot-bin:$PATH" &
guarda_pid=$!
# dump_began: true once the dump says it started; false when the run ends first or after a minute.
dump_began() {
    local n
    for ((n = 0; n < 600; n++)); do
        read -r -t 0.1 _ <&"$dump_started" && return 0
        kill -0 "$guarda_pid" 2>/dev/null || return 1
    done
    return 1
}
check 'the dump starts after the tables are counted' dump_began
# The sale comes while the tables are counted and the dump has not begun: it must wait.
sale_rc=0
sql "$DB" -e "INSERT INTO clientesxarticulos VALUES (NULL, 2, 1, '2024-03-09', 3, '0000-00-00')" &
sale_pid=$!
check 'a sale waits while the tables are counted' waits_for_lock 2024-03-09
echo go 1<>"$WORK/dump-go"
wait "$sale_pid" || sale_rc=$?
wait "$guarda_pid" || rc=$?
check 'the sale is stored once the dump has its snapshot' test "$sale_rc" -eq 0 -a \
    "$(sql -N -B -e "SELECT COUNT(*) FROM \`$DB\`.clientesxarticulos")" -eq $((lines_before + 1))
snapshot_copy=$(copies_in "$snapshot_home/tarquel-respaldos" | tail -n 1)
check 'the copy made beside the sale passes its check' test "$rc" -eq 0 -a -n "$snapshot_copy"
check 'the copy holds the lines as they were when counted' \
    test "$(gunzip -c "$snapshot_home/tarquel-respaldos/$snapshot_copy" | grep -c "'2024-03-09'")" -eq 0
check 'the log gives the rows the copy holds' \
    grep -q "verificada (clientes 3, articulos 3, clientesxarticulos $lines_before filas)" \
    "$snapshot_home/tarquel-respaldos/tarquel-respaldos.log"
check 'the checked copy goes to the medium' \
    test -f "$snapshot_home/media/USB/tarquel-respaldos/$snapshot_copy"

# ---------------------------------------------------------------------------------------
echo '# A copy that fails its check is kept aside and pushes no good copy out'
# Each wrapper spoils the real dump in one way.
spoilers=(
    'no-closing-line' "sed '\$d'"
    'a-row-missing' "sed '/^INSERT INTO \`clientes\` VALUES/{n;d}'"
    'cut-short' "head -c 2000"
)
for ((i = 0; i < ${#spoilers[@]}; i += 2)); do
    case_name=${spoilers[i]}
    mkdir -p "$WORK/spoil-$case_name"
    printf '#!/usr/bin/env bash\n"%s" "$@" | %s\n' "$real_dump" "${spoilers[i + 1]}" \
        >"$WORK/spoil-$case_name/mariadb-dump"
    chmod +x "$WORK/spoil-$case_name/mariadb-dump"
    home=$(new_home "spoil-$case_name" socket "$SOCKET" name "$DB")
    mkdir -p "$home/media/USB"
    pre_create "$home/tarquel-respaldos" "${old_copies[@]:0:30}"
    rc=0
    run_guarda "$home" PATH="$WORK/spoil-$case_name:$PATH" 2>/dev/null || rc=$?
    line=$(last_log_line "$home")
    mapfile -t failed < <(cd "$home/tarquel-respaldos" && find . -maxdepth 1 -name '*-FALLIDA.sql.gz' -printf '%f\n')
    check "$case_name: the run exits non-zero" test "$rc" -ne 0
    check "$case_name: kept as one copy named FALLIDA" \
        matches "${failed[*]:-none}" '^tarquel-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}-FALLIDA\.sql\.gz$'
    check "$case_name: the 30 good copies all stay" \
        test "$(count_copies "$home/tarquel-respaldos")" -eq 30 -a -e "$home/tarquel-respaldos/${old_copies[0]}"
    check "$case_name: nothing reaches the medium" test -z "$(ls -A "$home/media/USB")"
    check "$case_name: a failed copy gets no checksum" test -z "$(find "$home/tarquel-respaldos" -name '*.sha256')"
    if [[ $line == *"ERROR: la copia de $DB no pasó la verificación: "*"quedó como $home/tarquel-respaldos/${failed[0]:-none}"* ]]; then
        ok "$case_name: the log says why"
    else
        fail "$case_name: the log says why" "log: $line"
    fi
    check "$case_name: no partial or temporary file" test -z "$(leftovers "$home")"
done
check 'a missing row is named with both counts' matches "$(last_log_line "$WORK/spoil-a-row-missing")" \
    'la tabla clientes tiene 2 filas en la copia y 3 en la base de datos'

# Failed copies are bounded too, among themselves.
home=$(new_home failed-rotation socket "$SOCKET" name "$DB")
old_failed=()
for day in $(seq -w 1 30); do old_failed+=("tarquel-2020-02-${day}_120000-FALLIDA.sql.gz"); done
pre_create "$home/tarquel-respaldos" "${old_failed[@]}"
run_guarda "$home" PATH="$WORK/spoil-cut-short:$PATH" 2>/dev/null || true
mapfile -t failed < <(cd "$home/tarquel-respaldos" && find . -maxdepth 1 -name '*-FALLIDA.sql.gz' -printf '%f\n' | LC_ALL=C sort)
if [[ ${#failed[@]} -eq 30 && ! -e $home/tarquel-respaldos/${old_failed[0]} && ${failed[29]} != tarquel-2020-* ]]; then
    ok 'the newest 30 failed copies stay, the new one among them'
else
    fail 'the newest 30 failed copies stay, the new one among them' "found ${#failed[@]}: ${failed[*]:0:2} ... ${failed[*]: -1}"
fi

# ---------------------------------------------------------------------------------------
echo '# The password stays out of the process list'
real_dump=$(command -v mariadb-dump || command -v mysqldump)
mkdir -p "$WORK/bin"
# Notes the option file it was given, then waits so the watcher below sees it running.
cat >"$WORK/bin/mariadb-dump" <<EOF
#!/usr/bin/env bash
for arg; do
    case \$arg in
    --defaults-file=* | --defaults-extra-file=*)
        printf '%s\n' "\${arg#*=}" >"$WORK/option-file-path"
        stat -c %a "\${arg#*=}" >"$WORK/option-file-mode"
        ;;
    esac
done
sleep 2
exec "$real_dump" "\$@"
EOF
chmod +x "$WORK/bin/mariadb-dump"
secret_home=$(new_home secret socket "$SOCKET" name "$DB" user "$DB_USER" password "$DB_PASSWORD")
run_guarda "$secret_home" PATH="$WORK/bin:$PATH" &
pid=$!
: >"$WORK/ps.txt"
for ((n = 0; n < 1200; n++)); do
    kill -0 "$pid" 2>/dev/null || break
    ps -eo args >>"$WORK/ps.txt" || true
    sleep 0.05
done
rc=0
wait "$pid" || rc=$?
check 'a run with a password user exits 0' test "$rc" -eq 0
check 'the dump was seen running with an option file' \
    grep -q -- 'mariadb-dump --defaults-file=' "$WORK/ps.txt"
if grep -q -F -e "$DB_PASSWORD" -e 'secreta' "$WORK/ps.txt"; then
    fail 'the password never shows in the process list' "$(grep -F -e 'secreta' "$WORK/ps.txt" | head -3)"
else
    ok 'the password never shows in the process list'
fi
check 'the option file was private (0600)' test "$(cat "$WORK/option-file-mode" 2>/dev/null)" = 600
check 'the option file is gone afterwards' test -s "$WORK/option-file-path" -a \
    ! -e "$(cat "$WORK/option-file-path" 2>/dev/null || echo /nonexistent)"
check 'no temporary file is left behind' test -z "$(leftovers "$secret_home")"
secret_copy=$secret_home/tarquel-respaldos/$(copies_in "$secret_home/tarquel-respaldos" | tail -n 1)
check 'the copy made with the password holds the data' \
    grep -q 'Muñoz Ñandú' <(gunzip -c "$secret_copy" 2>/dev/null)
check 'the log does not hold the password' \
    test -z "$(grep -F -e 'secreta' "$secret_home/tarquel-respaldos/tarquel-respaldos.log")"

# ---------------------------------------------------------------------------------------
checks_summary
