#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Backup copy of the Tarquel database.
#
# Started by the "Back-Up" hot zone of the main menu, without arguments and without
# waiting for it. It dumps the whole database (schema included) into a gzip file named
# after the date and time, stores it in ~/tarquel-respaldos/ and on every mounted
# removable medium (a tarquel-respaldos folder on each), keeps the newest 30 copies in
# each place and appends one line to ~/tarquel-respaldos/tarquel-respaldos.log (and prints it).
#
# Every copy is checked once written: the file decompresses to its end, the dump's closing
# line is there, and the rows of clientes, articulos and clientesxarticulos in it are as many
# as the server held at the moment the dump's snapshot was taken. Those counts come from a
# second session that holds the three tables still (LOCK TABLES ... READ: no sale or payment
# can commit meanwhile) from before the dump starts until the dump has its snapshot; with
# tables that have no snapshots (MyISAM) the lock is held until the dump ends. A copy that fails
# the check is kept as tarquel-...-FALLIDA.sql.gz: it is never copied to the media, does not
# count among the newest 30 and never pushes a good copy out. A copy that passed the check
# gets its SHA-256 sum beside it (FILE.sha256, as sha256sum writes it), which the restore
# verifies.
#
# The connection comes from the program's own settings file,
# $XDG_CONFIG_HOME/tarquel/tarquel.conf ([database] host, port, socket, name, user,
# password); with neither host nor socket it is the program's private server on
# $XDG_DATA_HOME/tarquel/mariadb.sock. The password only ever travels in a private
# temporary option file, never on a command line.
#
# Removable media are the mounted directories under /media/$USER and /run/media/$USER.
# TARQUEL_MEDIA_ROOTS (colon-separated) replaces those two roots; every writable
# directory under the given roots then counts as a medium, mounted or not, so the
# copying to media can be exercised without mounting anything.
#
# A copy is restored with: tarquel --restaurar FILE
#
# Exit status: 0 when every copy was written and checked, 1 otherwise.

set -euo pipefail
shopt -s extglob nullglob

readonly KEEP_COPIES=30
readonly FOLDER_NAME=tarquel-respaldos
readonly COPY_GLOB='tarquel-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9][0-9][0-9][0-9][0-9]?(_[0-9][0-9]).sql.gz'
readonly FAILED_SUFFIX=-FALLIDA
readonly FAILED_GLOB='tarquel-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9][0-9][0-9][0-9][0-9]?(_[0-9][0-9])-FALLIDA.sql.gz'
readonly CHECKED_TABLES=(clientes articulos clientesxarticulos)
# How long the counting session waits for a sale or payment in progress to end, in seconds.
readonly LOCK_WAIT_SECONDS=120

# ---------------------------------------------------------------------------------------
# Settings file (INI as written by QSettings)
# ---------------------------------------------------------------------------------------

# Appends the UTF-8 bytes of a Unicode code point to INI_VALUE.
append_code_point() {
    local cp=$1 bytes
    if ((cp == 0)); then
        return # a NUL cannot live in a shell string
    elif ((cp < 0x80)); then
        printf -v bytes '\\x%02x' "$cp"
    elif ((cp < 0x800)); then
        printf -v bytes '\\x%02x\\x%02x' $((0xC0 | cp >> 6)) $((0x80 | (cp & 0x3F)))
    else
        printf -v bytes '\\x%02x\\x%02x\\x%02x' $((0xE0 | cp >> 12)) \
            $((0x80 | (cp >> 6 & 0x3F))) $((0x80 | (cp & 0x3F)))
    fi
    printf -v bytes '%b' "$bytes"
    INI_VALUE+=$bytes
}

# Decodes the raw text after "key=" the way QSettings reads it into a string, leaving the
# result in INI_VALUE: blanks around unquoted text dropped, "..." quoting, C-style
# escapes (\n \t \" \\ \xHH \ooo ...), an unquoted ';' starting a comment, "@@" for a
# leading '@'. An unquoted comma makes a list, which the program reads as an empty string.
ini_unescape() {
    local LC_ALL=C
    local raw=$1
    local -i i=0 n=${#raw} keep=0 quoted=0 in_quotes=0 is_list=0 cp
    local ch digit
    INI_VALUE=''
    while ((i < n)) && [[ ${raw:i:1} == [$' \t'] ]]; do ((++i)); done
    while ((i < n)); do
        ch=${raw:i:1}
        ((++i))
        case $ch in
        \\)
            ((i < n)) || break
            ch=${raw:i:1}
            ((++i))
            case $ch in
            a) INI_VALUE+=$'\a' ;;
            b) INI_VALUE+=$'\b' ;;
            f) INI_VALUE+=$'\f' ;;
            n) INI_VALUE+=$'\n' ;;
            r) INI_VALUE+=$'\r' ;;
            t) INI_VALUE+=$'\t' ;;
            v) INI_VALUE+=$'\v' ;;
            \" | \? | \' | \\) INI_VALUE+=$ch ;;
            x)
                if ((i < n)) && [[ ${raw:i:1} == [0-9A-Fa-f] ]]; then
                    cp=0
                    while ((i < n)) && [[ ${raw:i:1} == [0-9A-Fa-f] ]]; do
                        digit=${raw:i:1}
                        cp=$(((cp * 16 + 16#$digit) & 0xFFFF))
                        ((++i))
                    done
                    append_code_point "$cp"
                fi
                ;;
            [0-7])
                cp=$ch
                while ((i < n)) && [[ ${raw:i:1} == [0-7] ]]; do
                    cp=$(((cp * 8 + ${raw:i:1}) & 0xFFFF))
                    ((++i))
                done
                append_code_point "$cp"
                ;;
            *) ;; # an unknown escape, or a line continuation, yields nothing
            esac
            keep=${#INI_VALUE}
            ;;
        \")
            quoted=1
            ((in_quotes = !in_quotes)) || true
            if ((!in_quotes)); then
                while ((i < n)) && [[ ${raw:i:1} == [$' \t'] ]]; do ((++i)); done
                keep=${#INI_VALUE}
            fi
            ;;
        \;)
            if ((in_quotes)); then INI_VALUE+=$ch; else break; fi
            ;;
        ,)
            if ((in_quotes)); then INI_VALUE+=$ch; else is_list=1; fi
            ;;
        *) INI_VALUE+=$ch ;;
        esac
    done
    if ((!quoted)); then
        local head=${INI_VALUE:0:keep} tail=${INI_VALUE:keep}
        tail=${tail%%+([$' \t'])}
        INI_VALUE=$head$tail
    fi
    if ((is_list)); then
        INI_VALUE=''
    elif [[ $INI_VALUE == @@* ]]; then
        INI_VALUE=${INI_VALUE:1}
    elif [[ $INI_VALUE == '@Invalid()' ]]; then
        INI_VALUE=''
    fi
}

# ini_read FILE SECTION KEY: leaves the decoded value in INI_VALUE and succeeds when the
# key is present (the last occurrence wins, as in QSettings); fails when it is absent.
ini_read() {
    local file=$1 section=$2 key=$3
    local line next trailing current='' raw='' found=0 name
    [[ -r $file ]] || return 1
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%$'\r'}
        line=${line##+([$' \t'])}
        # A trailing unescaped backslash continues the value on the next line.
        while trailing=${line##*[!\\]} && ((${#trailing} % 2 == 1)) && IFS= read -r next; do
            line+=$'\n'${next%$'\r'}
        done
        case $line in
        '' | \;*) continue ;;
        \[*\]*)
            current=${line#\[}
            current=${current%%\]*}
            current=${current##+([$' \t'])}
            current=${current%%+([$' \t'])}
            continue
            ;;
        *=*) ;;
        *) continue ;;
        esac
        [[ $current == "$section" ]] || continue
        name=${line%%=*}
        name=${name%%+([$' \t'])}
        [[ $name == "$key" ]] || continue
        raw=${line#*=}
        found=1
    done <"$file"
    ((found)) || return 1
    ini_unescape "$raw"
}

# setting KEY DEFAULT: the [database] value of KEY, or DEFAULT when the file lacks it.
setting() {
    if ini_read "$SETTINGS_FILE" database "$1"; then
        SETTING=$INI_VALUE
    else
        SETTING=$2
    fi
}

# ini_raw FILE SECTION KEY: INI_VALUE is everything after the first "=" of the key's last
# line in SECTION, exactly as written: no quotes, escapes, lists or continued lines. The
# program reads the password this way too, so that any character may stand in it.
ini_raw() {
    local file=$1 section=$2 key=$3 line current='' name found=1
    [[ -r $file ]] || return 1
    INI_VALUE=''
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%$'\r'}
        name=${line##+([$' \t'])}
        case $name in
        \[*\]*)
            current=${name#\[}
            current=${current%%\]*}
            current=${current##+([$' \t'])}
            current=${current%%+([$' \t'])}
            continue
            ;;
        \;* | \#* | '') continue ;;
        *=*) ;;
        *) continue ;;
        esac
        [[ $current == "$section" ]] || continue
        name=${name%%=*}
        name=${name%%+([$' \t'])}
        [[ $name == "$key" ]] || continue
        INI_VALUE=${line#*=}
        found=0
    done <"$file"
    return $found
}

# ---------------------------------------------------------------------------------------
# Client option file
# ---------------------------------------------------------------------------------------

# A value quoted for a MariaDB option file: inside double quotes '#' and blanks are
# literal, and the client turns \\ \" \n \r \t back into the characters.
cnf_quote() {
    local v=$1
    v=${v//\\/\\\\}
    v=${v//\"/\\\"}
    v=${v//$'\n'/\\n}
    v=${v//$'\r'/\\r}
    v=${v//$'\t'/\\t}
    printf '"%s"' "$v"
}

# Writes the [client] section for the configured connection into FILE, which must
# already exist with mode 0600. Mirrors the program: a host wins over a socket, and
# neither means the private server's socket.
write_client_options() {
    local file=$1 host port socket user password
    setting host ''
    host=$SETTING
    setting port 3306
    port=$SETTING
    setting socket ''
    socket=$SETTING
    setting user root
    user=$SETTING
    password=''
    if ini_raw "$SETTINGS_FILE" database password; then
        password=$INI_VALUE
    fi
    # TLS as the program makes it: on with database/tls or an authority, the server's
    # certificate checked against database/ca (else the system's authorities).
    local tls ca cert key
    setting tls ''
    tls=${SETTING,,}
    setting ca ''
    ca=$SETTING
    setting cert ''
    cert=$SETTING
    setting key ''
    key=$SETTING
    if [[ -z $host && -z $socket ]]; then
        # The private server lets in only this account, by its socket, with no password.
        user=$(id -un)
        password=''
        tls=''
        ca=''
    fi
    DB_PASSWORD=$password

    {
        printf '[client]\n'
        if [[ -n $user ]]; then
            printf 'user=%s\n' "$(cnf_quote "$user")"
        fi
        if [[ -n $password ]]; then
            printf 'password=%s\n' "$(cnf_quote "$password")"
        fi
        if [[ -n $host ]]; then
            printf 'host=%s\n' "$(cnf_quote "$host")"
            # The program reads the port as a number; anything else leaves the client default.
            port=${port//[[:blank:]]/}
            if [[ $port =~ ^[0-9]{1,5}$ ]] && ((10#$port > 0)); then
                printf 'port=%d\n' "$((10#$port))"
            fi
        else
            if [[ -z $socket ]]; then
                socket=$DATA_HOME/tarquel/mariadb.sock
            fi
            printf 'socket=%s\n' "$(cnf_quote "$socket")"
        fi
        if [[ $tls =~ ^(true|1|yes|si|sí)$ || -n $ca ]]; then
            printf 'ssl\nssl-verify-server-cert\n'
            if [[ -n $ca ]]; then
                printf 'ssl-ca=%s\n' "$(cnf_quote "$ca")"
            else
                printf 'ssl-capath=/etc/ssl/certs\n'
            fi
            [[ -z $cert ]] || printf 'ssl-cert=%s\n' "$(cnf_quote "$cert")"
            [[ -z $key ]] || printf 'ssl-key=%s\n' "$(cnf_quote "$key")"
        fi
        printf 'default-character-set=utf8mb4\n'
    } >"$file"
}

# ---------------------------------------------------------------------------------------
# The check of a copy
# ---------------------------------------------------------------------------------------

# Passes a dump through unchanged and writes one line to the file SIGNAL as soon as the
# dump names its first database: mariadb-dump starts its snapshot transaction before that,
# so from then on the tables may change without changing the copy. A dump that ends
# earlier (it failed) writes the line at its end, so that nobody waits for it in vain.
# shellcheck disable=SC2016 # an awk program
readonly SNAPSHOT_AWK='
{ print }
!told && /^-- Current Database: / { print "instantanea" > signal; close(signal); told = 1 }
END { if (!told) { print "fin" > signal; close(signal) } }'

# Reads a dump and prints "TABLE ROWS" for each table it holds rows of, then "-- completa 1"
# when the dump ends with its closing line (else 0). Rows are counted as the opening
# parentheses of an INSERT statement outside its quoted texts; a text never spans lines in
# a dump (line breaks are written as \n), so quoted texts can be dropped line by line.
# shellcheck disable=SC2016 # an awk program
readonly COUNT_AWK='
BEGIN { q = sprintf("%c", 39); quoted = q "([^" q "\\\\]|\\\\.)*" q }
{ line = $0 }
/^INSERT INTO `[^`]+` VALUES/ {
    table = line
    sub(/^INSERT INTO `/, "", table)
    sub(/`.*/, "", table)
    line = substr(line, index(line, "` VALUES") + 8)
    rows[table] += 0
    inserting = 1
}
inserting {
    gsub(quoted, "", line)
    rows[table] += gsub(/\(/, "", line)
    if (line ~ /;[ \t\r]*$/) inserting = 0
}
NF { last = $0 }
END {
    for (table in rows) print table, rows[table]
    print "--", "completa", (last ~ /^-- Dump completed/) ? 1 : 0
}'

# Starts the counting session: a client that takes its statements one line at a time.
start_counter() {
    local client=$1 options=$2 name=$3 errors=$4
    coproc COUNTER { exec "$client" --defaults-file="$options" -N -B --unbuffered -- "$name" 2>"$errors"; }
}

# counter_ask SQL: sends statements to the counting session and leaves the one line of
# the answer in COUNTER_REPLY; fails when the session ended (it stops at its first error).
counter_ask() {
    local fd=${COUNTER[1]:-} written=0
    [[ -n $fd ]] || return 1
    # A session that has just ended must not take this shell down with a SIGPIPE.
    trap '' PIPE
    printf '%s\n' "$1" 1>&"$fd" 2>/dev/null || written=$?
    trap - PIPE
    ((written == 0)) || return 1
    IFS= read -r -t $((LOCK_WAIT_SECONDS + 60)) -u "${COUNTER[0]}" COUNTER_REPLY
}

# Ends the counting session, and with it its lock.
stop_counter() {
    local pid=${COUNTER_PID:-} fd=${COUNTER[1]:-}
    if [[ -n $fd ]]; then
        exec {fd}>&-
    fi
    if [[ -n $pid ]]; then
        wait "$pid" 2>/dev/null || true
    fi
}

# Holds the three tables still and counts their rows into LOCKED_COUNTS ("table rows"
# lines); LOCK_UNTIL_END=1 when one of them keeps no snapshots. Fails, with the reason in
# the counting session's error file, when the tables could not be locked or counted.
lock_and_count() {
    local engines
    local list="'clientes','articulos','clientesxarticulos'"
    counter_ask "SET SESSION lock_wait_timeout=$LOCK_WAIT_SECONDS;
SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN ($list) AND ENGINE <> 'InnoDB';" ||
        return 1
    engines=$COUNTER_REPLY
    counter_ask 'LOCK TABLES clientes READ, articulos READ, clientesxarticulos READ;
SELECT (SELECT COUNT(*) FROM clientes), (SELECT COUNT(*) FROM articulos), (SELECT COUNT(*) FROM clientesxarticulos);' ||
        return 1
    local -a counts
    read -r -a counts <<<"$COUNTER_REPLY"
    ((${#counts[@]} == 3)) || return 1
    LOCKED_COUNTS="clientes ${counts[0]}
articulos ${counts[1]}
clientesxarticulos ${counts[2]}"
    LOCK_UNTIL_END=0
    if [[ $engines != 0 ]]; then LOCK_UNTIL_END=1; fi
}

# check_copy FILE: CHECK_PROBLEM is empty when FILE decompresses to its end, ends with the
# dump's closing line and holds as many rows of each checked table as LOCKED_COUNTS says;
# otherwise it says what is wrong. CHECK_SUMMARY lists the rows found.
check_copy() {
    local file=$1 found table expected actual
    CHECK_PROBLEM=''
    CHECK_SUMMARY=''
    if ! found=$(gzip -dc -- "$file" 2>/dev/null | LC_ALL=C awk "$COUNT_AWK"); then
        CHECK_PROBLEM='el archivo comprimido no se puede leer hasta el final'
        return 0
    fi
    if ! grep -qx -- '-- completa 1' <<<"$found"; then
        CHECK_PROBLEM='falta la línea final del volcado (la copia está incompleta)'
        return 0
    fi
    if [[ -z $LOCKED_COUNTS ]]; then
        CHECK_PROBLEM="no se pudieron contar las filas de la base de datos: $COUNT_FAILURE"
        return 0
    fi
    for table in "${CHECKED_TABLES[@]}"; do
        expected=$(awk -v t="$table" '$1 == t { print $2 }' <<<"$LOCKED_COUNTS")
        actual=$(awk -v t="$table" '$1 == t { print $2 }' <<<"$found")
        actual=${actual:-0}
        CHECK_SUMMARY+="${CHECK_SUMMARY:+, }$table $actual"
        if [[ $actual != "$expected" ]]; then
            CHECK_PROBLEM+="${CHECK_PROBLEM:+; }la tabla $table tiene $actual filas en la copia y $expected en la base de datos"
        fi
    done
}

# Writes the dump of database NAME into FILE (gzip), with the three tables counted in the
# same state the dump's snapshot sees. Fails when the dump fails; a count that could not be
# taken leaves LOCKED_COUNTS empty and COUNT_FAILURE saying why.
dump_counted() {
    local dump=$1 client=$2 options=$3 name=$4 file=$5 errors=$6 work=$7
    local count_errors=$work/recuento.err signal=$work/instantanea status=0
    local sigfd
    LOCKED_COUNTS=''
    COUNT_FAILURE=''
    LOCK_UNTIL_END=0
    start_counter "$client" "$options" "$name" "$count_errors"
    if ! lock_and_count; then
        COUNT_FAILURE=$(summarise_error "$count_errors")
        COUNT_FAILURE=${COUNT_FAILURE:-la sesión de recuento no respondió}
        stop_counter
    fi
    # Tables a restore that was cut off left beside the program's are no part of the data.
    local -a leftovers=()
    local table
    while IFS= read -r table; do
        [[ -n $table ]] && leftovers+=("--ignore-table=$name.$table")
    done < <("$client" --defaults-file="$options" -N -B -e "SELECT TABLE_NAME FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = DATABASE() AND (TABLE_NAME LIKE 'restaurando\\_%' OR TABLE_NAME LIKE 'anterior\\_%')" \
        -- "$name" 2>/dev/null)
    mkfifo -m 600 -- "$signal"
    exec {sigfd}<>"$signal"
    (
        "$dump" --defaults-file="$options" --single-transaction --routines --triggers \
            "${leftovers[@]}" --databases -- "$name" 2>"$errors" |
            LC_ALL=C awk -v signal="$signal" "$SNAPSHOT_AWK" | gzip -c >"$file" 2>>"$errors"
    ) &
    local pid=$!
    if [[ -n $LOCKED_COUNTS ]] && ((!LOCK_UNTIL_END)); then
        # The dump always writes the signal; the pid is watched only in case it was killed.
        until IFS= read -r -t 1 -u "$sigfd" _; do
            kill -0 "$pid" 2>/dev/null || break
        done
        stop_counter
    fi
    wait "$pid" || status=$?
    stop_counter
    exec {sigfd}<&-
    return "$status"
}

# ---------------------------------------------------------------------------------------
# Copies
# ---------------------------------------------------------------------------------------

# Mounted, writable removable media, one directory each, into MEDIA.
find_media() {
    local user=$1 root dir
    local -a roots
    local must_be_mounted=1
    MEDIA=()
    if [[ -n ${TARQUEL_MEDIA_ROOTS:-} ]]; then
        IFS=: read -r -a roots <<<"$TARQUEL_MEDIA_ROOTS"
        must_be_mounted=0
    else
        roots=("/media/$user" "/run/media/$user")
    fi
    for root in "${roots[@]}"; do
        [[ -n $root && -d $root ]] || continue
        for dir in "$root"/*/; do
            dir=${dir%/}
            [[ -d $dir && -w $dir ]] || continue
            if ((must_be_mounted)) && ! mountpoint -q -- "$dir"; then
                continue
            fi
            MEDIA+=("$dir")
        done
    done
}

# A file name from STAMP that none of the given folders holds yet; two runs within the
# same second get _02, _03, ... which still sort after the plain name.
unique_name() {
    local stamp=$1 dir candidate
    local -i n
    shift
    for ((n = 1; n < 100; n++)); do
        if ((n == 1)); then
            candidate=tarquel-$stamp.sql.gz
        else
            printf -v candidate 'tarquel-%s_%02d.sql.gz' "$stamp" "$n"
        fi
        for dir in "$@"; do
            [[ -e $dir/$candidate || -e $dir/${candidate%.sql.gz}$FAILED_SUFFIX.sql.gz ]] && continue 2
        done
        printf '%s' "$candidate"
        return 0
    done
    return 1
}

# Deletes the oldest copies in DIR so that KEEP_COPIES remain. The names carry the date,
# so they sort oldest first; the copy just written (KEEP) is never deleted, even if the
# clock was set back and it sorts before older ones. Failed copies (GLOB FAILED_GLOB) are
# rotated among themselves.
rotate() {
    local dir=$1 keep=$2 glob=${3:-$COPY_GLOB} file
    local LC_ALL=C
    local -a older=()
    # shellcheck disable=SC2206 # the pattern is meant to expand here
    local -a copies=("$dir"/$glob)
    for file in "${copies[@]}"; do
        [[ ${file##*/} == "$keep" ]] || older+=("$file")
    done
    local -i excess=$((${#older[@]} - (KEEP_COPIES - 1)))
    ((excess > 0)) || return 0
    for file in "${older[@]:0:excess}"; do
        rm -f -- "$file" "$file.sha256"
    done
}

# Writes the sum of the copy DIR/NAME beside it, through a hidden temporary file.
write_sum() {
    local dir=$1 name=$2 part
    part=$(mktemp "$dir/.tarquel-XXXXXX.part") || return 1
    TEMP_FILES+=("$part")
    (cd -- "$dir" && sha256sum -- "$name") >"$part" && mv -f -- "$part" "$dir/$name.sha256"
}

# Copies SOURCE into DIR under NAME through a hidden temporary file, so that a medium
# pulled out halfway leaves no truncated copy under a real name.
copy_into() {
    local source=$1 dir=$2 name=$3 part
    mkdir -p -- "$dir" || return 1
    part=$(mktemp "$dir/.tarquel-XXXXXX.part") || return 1
    TEMP_FILES+=("$part")
    cp -- "$source" "$part" && sync -- "$part" && mv -f -- "$part" "$dir/$name" &&
        sync -f -- "$dir/$name" && cp -- "$source.sha256" "$part" && mv -f -- "$part" "$dir/$name.sha256" &&
        sync -f -- "$dir/$name.sha256"
}

file_size() {
    stat -c %s -- "$1"
}

# One line of text from an error output, without the password, for the log: what the
# operator can do something about first, in Spanish, then the tool's own words.
summarise_error() {
    local text reason=''
    text=$(tr '\n\r\t' '   ' <"$1" 2>/dev/null | tr -s ' ')
    text=${text# }
    text=${text% }
    if [[ -n ${DB_PASSWORD:-} ]]; then
        text=${text//"$DB_PASSWORD"/***}
    fi
    case $text in
    *'No space left on device'* | *'Disk quota exceeded'*)
        reason='el disco está lleno' ;;
    *'Access denied'* | *'command denied'* | *'privilege'*)
        reason='al usuario de la base de datos le falta un permiso' ;;
    *"Can't connect"* | *'Lost connection'* | *'gone away'* | *'Unknown server host'* | *'Connection refused'*)
        reason='no responde el servidor de base de datos' ;;
    esac
    if [[ -n $reason ]]; then
        text="$reason ($text)"
    fi
    printf '%s' "${text:0:400}"
}

log_line() {
    local line
    LOGGED=1
    line="$(date '+%Y-%m-%d %H:%M:%S') $1"
    if ! printf '%s\n' "$line" >>"$LOG_FILE" 2>/dev/null; then
        printf '%s\n' "$line" >&2
    else
        # Whoever waits for the run (a restore) shows the same line.
        printf '%s\n' "$line" 2>/dev/null || true
    fi
}

# Removes the temporary files; a run that stops on an unforeseen error or a signal
# still leaves its line in the log.
on_exit() {
    local status=$? file
    for file in "${TEMP_FILES[@]}"; do
        rm -rf -- "$file"
    done
    if ((status != 0 && !LOGGED)); then
        log_line "ERROR: la copia de respaldo se interrumpió (código $status)"
    fi
}

main() {
    umask 077
    HOME=${HOME:-~}
    local user=${USER:-$(id -un)}
    SETTINGS_FILE=${XDG_CONFIG_HOME:-$HOME/.config}/tarquel/tarquel.conf
    DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
    local backup_dir=$HOME/$FOLDER_NAME
    LOG_FILE=$backup_dir/$FOLDER_NAME.log
    TEMP_FILES=()
    DB_PASSWORD=''
    LOGGED=0
    trap on_exit EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP

    if ! mkdir -p -- "$backup_dir"; then
        log_line "ERROR: no se pudo crear la carpeta de copias $backup_dir"
        return 1
    fi

    # A second run started while one is still working waits for it instead of racing it.
    local lock_fd
    if exec {lock_fd}>>"$backup_dir/.$FOLDER_NAME.lock" && command -v flock >/dev/null; then
        flock "$lock_fd"
    fi

    local dump client
    if ! dump=$(command -v mariadb-dump || command -v mysqldump) ||
        ! client=$(command -v mariadb || command -v mysql); then
        log_line "ERROR: no está instalado mariadb-dump (paquete mariadb-client)"
        return 1
    fi

    local name
    setting name tarquel
    name=$SETTING
    if [[ -z $name ]]; then
        log_line "ERROR: el archivo de configuración $SETTINGS_FILE no indica el nombre de la base de datos"
        return 1
    fi

    local options errors part
    options=$(mktemp "${TMPDIR:-/tmp}/tarquel-guarda-XXXXXX.cnf")
    TEMP_FILES+=("$options")
    errors=$(mktemp "${TMPDIR:-/tmp}/tarquel-guarda-XXXXXX.err")
    TEMP_FILES+=("$errors")
    local work
    work=$(mktemp -d "${TMPDIR:-/tmp}/tarquel-guarda-XXXXXX")
    TEMP_FILES+=("$work")
    write_client_options "$options"

    local -a media
    find_media "$user"
    media=("${MEDIA[@]}")
    local -a folders=("$backup_dir")
    local medium
    for medium in "${media[@]}"; do
        folders+=("$medium/$FOLDER_NAME")
    done

    local file_name target
    if ! file_name=$(unique_name "$(date '+%Y-%m-%d_%H%M%S')" "${folders[@]}"); then
        log_line "ERROR: demasiadas copias en el mismo segundo"
        return 1
    fi
    target=$backup_dir/$file_name

    # The dump goes to a hidden name first: a failed run leaves no partial copy behind.
    part=$(mktemp "$backup_dir/.tarquel-XXXXXX.part")
    TEMP_FILES+=("$part")
    if ! dump_counted "$dump" "$client" "$options" "$name" "$part" "$errors" "$work" ||
        ! sync -- "$part"; then
        log_line "ERROR: no se pudo copiar la base de datos $name: $(summarise_error "$errors")"
        return 1
    fi
    check_copy "$part"
    if [[ -n $CHECK_PROBLEM ]]; then
        # Kept for a look, under a name that no restore or rotation takes for a good copy.
        local failed_name=${file_name%.sql.gz}$FAILED_SUFFIX.sql.gz
        if ! mv -f -- "$part" "$backup_dir/$failed_name"; then
            log_line "ERROR: la copia de $name no pasó la verificación: $CHECK_PROBLEM"
            return 1
        fi
        rotate "$backup_dir" "$failed_name" "$FAILED_GLOB" 2>/dev/null || true
        log_line "ERROR: la copia de $name no pasó la verificación: $CHECK_PROBLEM; quedó como $backup_dir/$failed_name y no cuenta entre las $KEEP_COPIES copias"
        return 1
    fi
    if ! mv -f -- "$part" "$target" || ! write_sum "$backup_dir" "$file_name" 2>"$errors"; then
        rm -f -- "$target"
        log_line "ERROR: no se pudo guardar la copia $target: $(summarise_error "$errors")"
        return 1
    fi

    local written failed='' status=0 folder
    written="$target ($(file_size "$target") bytes)"
    for folder in "${folders[@]}"; do
        if [[ $folder != "$backup_dir" ]]; then
            if ! copy_into "$target" "$folder" "$file_name" 2>"$errors"; then
                failed+="; ERROR: no se pudo copiar en $folder: $(summarise_error "$errors")"
                status=1
                continue
            fi
            written+=", $folder/$file_name ($(file_size "$folder/$file_name") bytes)"
        fi
        if ! rotate "$folder" "$file_name" 2>"$errors"; then
            failed+="; ERROR: no se pudieron borrar las copias viejas de $folder: $(summarise_error "$errors")"
            status=1
        fi
    done
    if ((${#media[@]} == 0)); then
        written+=" (no hay medios extraíbles montados)"
    fi
    log_line "Copia de respaldo de $name verificada ($CHECK_SUMMARY filas) y guardada en $written$failed"
    return "$status"
}

# Sourcing the file (for tests of its helpers) defines the functions without running.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    main "$@"
fi
