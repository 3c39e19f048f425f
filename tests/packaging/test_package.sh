#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made from the build folder: its name, its fields and what it needs,
# the files it installs (and nothing else), the launcher and metainfo under their
# validators, the icon sizes, the manual page, and the packaged program answering
# --version and --help with no display and no database server. It also installs and
# removes the package in a private dpkg root: removal takes the program's files and
# leaves an operator's data and backups alone.
#
# Needs a built program in TARQUEL_BINARY_DIR, cpack, dpkg-dev, file,
# desktop-file-utils and appstream (scripts/test installs them).

set -euo pipefail
# The test reads what apt, dpkg and sort print: in their own words and order, whatever the
# system's language (apt says "Depende:" in Spanish, and sorts "_" elsewhere).
export LC_ALL=C.UTF-8

SOURCE_DIR=${TARQUEL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BINARY_DIR=${TARQUEL_BINARY_DIR:?TARQUEL_BINARY_DIR must name the build folder}
APP_ID=io.github.tarquel.Tarquel
ICON_SIZES=(16 22 24 32 48 64 128 256)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/test_package.XXXXXX")

# shellcheck source=tests/support/checks.sh
source "$SOURCE_DIR/tests/support/checks.sh"

# same DESCRIPTION EXPECTED ACTUAL
same() {
    if [[ $2 == "$3" ]]; then ok "$1"; else fail "$1" "expected: $2" "actual:   $3"; fi
}

cleanup() {
    rm -rf -- "$WORK"
}
if [[ -z ${KEEP_WORK:-} ]]; then
    trap cleanup EXIT
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BINARY_DIR/CMakeCache.txt")
arch=$(dpkg --print-architecture)

# ---------------------------------------------------------------------------------------
# The package, made into a folder of its own so the build folder's copy is left alone.
if ! (cd "$BINARY_DIR" && cpack -G DEB -B "$WORK/out") >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log" >&2
    fail 'cpack makes the package'
    exit 1
fi
debs=("$WORK"/out/*.deb)
same 'one package, named tarquel_<version>_<arch>.deb' \
    "$WORK/out/tarquel_${version}_${arch}.deb" "${debs[*]}"
deb=$WORK/out/tarquel_${version}_${arch}.deb
[[ -f $deb ]] || exit 1

# ---------------------------------------------------------------------------------------
# Control fields.
same 'Package' tarquel "$(dpkg-deb -f "$deb" Package)"
same 'Version' "$version" "$(dpkg-deb -f "$deb" Version)"
same 'Architecture' "$arch" "$(dpkg-deb -f "$deb" Architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
# depends_on FIELD-TEXT PACKAGE: the field names the package, alone or first of alternatives.
depends_on() {
    [[ ", $1," =~ ,\ ${2}[\ ,] ]]
}
for needed in mariadb-server-core mariadb-client libqt6sql6-mysql qt6-translations-l10n fonts-wine \
    fonts-dejavu-core libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6; do
    if depends_on "$depends" "$needed"; then
        ok "depends on $needed"
    else
        fail "depends on $needed" "Depends: $depends"
    fi
done
# The system's MariaDB service is not needed on one PC; a shared server is suggested.
if depends_on "$depends" mariadb-server; then
    fail 'does not depend on mariadb-server' "Depends: $depends"
else
    ok 'does not depend on mariadb-server'
fi
same 'suggests mariadb-server' mariadb-server "$(dpkg-deb -f "$deb" Suggests)"
same 'recommends nothing but qt6-wayland' qt6-wayland "$(dpkg-deb -f "$deb" Recommends)"

# What the program and its backup script run, and the files the private server is made from,
# come from a package the program depends on (or one of those packages' own dependencies) or
# from an essential one, so the private server starts, and copies are made and restored, with
# only the declared packages installed.
#   private server: mariadbd, mariadb-install-db and the system tables' scripts;
#   backup (guarda.sh): bash, mariadb, mariadb-dump, gzip, flock, sort, find, date, and awk,
#   which is always there (lintian counts a dependency on it as needless);
#   restore (tarquel --restaurar): gzip, sed, mariadb.
declared=$(for package in $(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}'); do
    echo "$package"
    apt-cache depends --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
        --no-enhances "$package" 2>/dev/null | awk '$1 == "Depends:" && $2 !~ /^</ {print $2}'
done | sort -u)
declared_or_essential() {
    local owner='' path
    for path in "$1" "${1/#\/usr\//\/}"; do
        owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) && break
    done
    [[ -n $owner ]] || return 1
    grep -qx "$owner" <<<"$declared" || [[ $(dpkg-query -W -f='${Essential}' "$owner") == yes ]]
}
for tool in mariadbd mariadb-install-db mariadb mariadb-dump gzip sed flock sort find date bash; do
    path=$(PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v "$tool" || true)
    if [[ -n $path ]] && declared_or_essential "$path"; then
        ok "runs $tool from a declared or essential package"
    else
        fail "runs $tool from a declared or essential package" "path: ${path:-not found}"
    fi
done
for script in mysql_system_tables.sql mysql_performance_tables.sql mysql_system_tables_data.sql; do
    check "the private server's $script comes from a declared package" \
        declared_or_essential "/usr/share/mysql/$script"
done
# apt resolves every declared need by name (a misspelt one fails here); scripts/test has
# installed them, so no package list is needed. apt is shown the system's packages without any
# tarquel, so that a machine where the program is installed (this version or another) still
# resolves the package as a new install.
awk 'BEGIN { RS = ""; ORS = "\n\n" } $0 !~ /(^|\n)Package: tarquel\n/' /var/lib/dpkg/status >"$WORK/status-without-tarquel"
if out=$(apt-get install --simulate --no-install-recommends -o Dir::State::status="$WORK/status-without-tarquel" \
        "$deb" 2>&1) &&
    grep -q '^Inst tarquel ' <<<"$out"; then
    ok 'apt-get install of the package resolves (simulated)'
else
    fail 'apt-get install of the package resolves (simulated)' "$(tail -n 5 <<<"$out")"
fi
# No maintainer script and no configuration file: removing or purging the package runs
# nothing that could reach the operator's data.
same 'control holds only control and md5sums' './control ./md5sums' \
    "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v '^\./$' | sort | tr '\n' ' ' | sed 's/ $//')"

# Lintian, as Debian checks a package: no error and no warning (overrides, each with its
# reason, would be in the package itself).
rc=0
out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || rc=$?
out=$(grep -v 'running with root privileges' <<<"$out" || true)
if [[ $rc -eq 0 ]]; then
    ok 'lintian reports no error and no warning'
else
    fail 'lintian reports no error and no warning' "$out"
fi
# What lintian only notes (I:) is shown, not failed on.
if [[ -n $out ]]; then sed 's/^/       lintian: /' <<<"$out"; fi

# The Maintainer is the build setting, and signs the changelog's newest entry.
maintainer=$(sed -n 's/^TARQUEL_PACKAGE_MAINTAINER:STRING=//p' "$BINARY_DIR/CMakeCache.txt")
same 'Maintainer is the build setting' "$maintainer" "$(dpkg-deb -f "$deb" Maintainer)"

# scripts/package refuses a placeholder address before building anything; the one these tests
# use passes lintian but is not someone to write to.
# shellcheck source=scripts/lib/packages.sh
source "$SOURCE_DIR/scripts/lib/packages.sh"
for address in 'Tarquel <tarquel@localhost>' 'Tarquel <tarquel@example.org>' 'Ana <ana@caja.invalid>' \
    'Ana <ana@escuela>' 'ana@escuela.edu.ar' '<ana@escuela.edu.ar>' ''; do
    if tarquel_real_maintainer "$address"; then
        fail "placeholder refused: \"$address\""
    else
        ok "placeholder refused: \"$address\""
    fi
done
for address in 'Ana Pérez <ana.perez@escuela.edu.ar>' 'Cantina <cantina@colegio-san-jose.org>'; do
    check "real address taken: \"$address\"" tarquel_real_maintainer "$address"
done
rc=0
out=$(TARQUEL_BUILD_DIR="$WORK/refused-build" TARQUEL_PACKAGE_MAINTAINER='Tarquel <tarquel@localhost>' \
    "$SOURCE_DIR/scripts/package" 2>&1) || rc=$?
same 'scripts/package with a placeholder Maintainer ends with 1' 1 "$rc"
check 'scripts/package says how to name the Maintainer' \
    grep -qF 'TARQUEL_PACKAGE_MAINTAINER="Nombre <correo@dominio>" scripts/package' <<<"$out"
same 'scripts/package with a placeholder built nothing' '' \
    "$(find "$WORK/refused-build" -name '*.deb' -o -name tarquel -type f 2>/dev/null)"

# ---------------------------------------------------------------------------------------
# The files.
expected=(
    ./usr/bin/tarquel
    ./usr/libexec/tarquel/guarda.sh
    "./usr/share/applications/$APP_ID.desktop"
    ./usr/share/doc/tarquel/README.md
    ./usr/share/doc/tarquel/copyright
    ./usr/share/doc/tarquel/changelog.gz
    ./usr/share/doc/tarquel/NEWS.gz
    ./usr/share/icons/hicolor/scalable/apps/tarquel.svg
    ./usr/share/man/man1/tarquel.1.gz
    "./usr/share/metainfo/$APP_ID.metainfo.xml"
    ./usr/share/tarquel/schema.sql
)
for size in "${ICON_SIZES[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/tarquel.png")
done
# The operator's guide: its page and every picture beside it in the sources.
while IFS= read -r file; do
    expected+=("./usr/share/tarquel/guia/${file#"$SOURCE_DIR/docs/guia/"}")
done < <(find "$SOURCE_DIR/docs/guia" -type f)
dpkg-deb -c "$deb" >"$WORK/contents"
same 'the package holds exactly the program, script, schema, launcher, metainfo, icons, manual, README, guide, licence' \
    "$(printf '%s\n' "${expected[@]}" | sort)" \
    "$(awk '$1 !~ /^d/ {print $6}' "$WORK/contents" | sort)"
same 'everything is owned by root' '' "$(awk '$2 != "root/root" {print $6}' "$WORK/contents")"
same 'nothing outside /usr' '' "$(awk '$6 !~ /^\.\/(usr\/.*)?$/ {print $6}' "$WORK/contents")"
same 'folders are 755' '' "$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print $1, $6}' "$WORK/contents")"
same 'the program and the backup script are executable, the rest is not' \
    $'-rwxr-xr-x ./usr/bin/tarquel\n-rwxr-xr-x ./usr/libexec/tarquel/guarda.sh' \
    "$(awk '$1 !~ /^d/ && $1 != "-rw-r--r--" {print $1, $6}' "$WORK/contents" | sort)"

root=$WORK/root
dpkg-deb -x "$deb" "$root"
check 'the packaged backup script is the one in the sources' \
    cmp -s "$SOURCE_DIR/scripts/guarda.sh" "$root/usr/libexec/tarquel/guarda.sh"
check 'the packaged licence file is the one in the sources' \
    cmp -s "$SOURCE_DIR/packaging/copyright" "$root/usr/share/doc/tarquel/copyright"
check 'the packaged schema is the one in the sources' \
    cmp -s "$SOURCE_DIR/db/schema.sql" "$root/usr/share/tarquel/schema.sql"
check 'the packaged guide is the one in the sources' \
    diff -r "$SOURCE_DIR/docs/guia" "$root/usr/share/tarquel/guia"
check 'the program is stripped' \
    grep -q ', stripped' <(file -b "$root/usr/bin/tarquel")
# The private server makes its system tables with the scripts the packaged program names: each
# of them must be one of those found above in a declared package.
named_scripts=$(strings -a -el "$root/usr/bin/tarquel" | grep -o 'mysql_[a-z_]*\.sql' | sort -u | tr '\n' ' ')
same 'the program names only the checked scripts for the system tables' \
    'mysql_performance_tables.sql mysql_system_tables.sql mysql_system_tables_data.sql ' "$named_scripts"

# The changelog: Debian's format, its newest entry this version, on the release day, signed
# by the Maintainer; the operators' NEWS names this version too.
changelog=$root/usr/share/doc/tarquel/changelog.gz
check 'the changelog is a sound gzip file' gzip -t "$changelog"
gunzip -c "$changelog" >"$WORK/changelog"
release_date=$(sed -n 's/^set(TARQUEL_RELEASE_DATE \(.*\))$/\1/p' "$SOURCE_DIR/packaging/packaging.cmake")
same "the changelog's newest entry is version $version" "$version" \
    "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)"
same "the changelog's newest entry is dated the release day" "$release_date" \
    "$(date -u -d "$(dpkg-parsechangelog -l "$WORK/changelog" -S Date)" +%F)"
same "the changelog's newest entry is signed by the Maintainer" "$maintainer" \
    "$(dpkg-parsechangelog -l "$WORK/changelog" -S Maintainer)"
news=$root/usr/share/doc/tarquel/NEWS.gz
check 'NEWS is a sound gzip file' gzip -t "$news"
same 'NEWS is the one in the sources' "$(cat "$SOURCE_DIR/NEWS")" "$(gunzip -c "$news")"
check "NEWS has an entry for version $version" grep -q "^Versión $version " <(gunzip -c "$news")

# ---------------------------------------------------------------------------------------
# Launcher, metainfo, icons, manual page.
desktop=$root/usr/share/applications/$APP_ID.desktop
if out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z $out ]]; then
    ok 'the launcher passes desktop-file-validate'
else
    fail 'the launcher passes desktop-file-validate' "$out"
fi
same 'the launcher starts the installed program' 'Exec=tarquel' "$(grep '^Exec=' "$desktop")"
same 'the launcher is in Office and Finance' 'Categories=Office;Finance;' "$(grep '^Categories=' "$desktop")"
same 'the launcher names the packaged icon' 'Icon=tarquel' "$(grep '^Icon=' "$desktop")"
same 'the launcher has a Spanish comment' \
    'Comment=Sistema de Cuentas Corrientes: clientes, artículos, ventas a cuenta y pagos de la cantina escolar' \
    "$(grep '^Comment=' "$desktop")"

metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    ok 'the metainfo passes appstreamcli validate --no-net'
else
    fail 'the metainfo passes appstreamcli validate --no-net' "$out"
fi
check 'the metainfo launches the packaged launcher' \
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo"
check "the metainfo names release $version" grep -q "<release version=\"$version\"" "$metainfo"

for size in "${ICON_SIZES[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/tarquel.png
    same "the ${size}x${size} icon is a ${size} x ${size} PNG" "PNG image data, $size x $size" \
        "$(file -b "$png" | cut -d, -f1-2)"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/tarquel.svg
check 'the scalable icon is SVG' grep -q '<svg' "$svg"
check 'the scalable icon stands alone (no outside picture)' test -z "$(grep -o 'href="[^#][^"]*"' "$svg")"

man_page=$root/usr/share/man/man1/tarquel.1.gz
check 'the manual page is a sound gzip file' gzip -t "$man_page"
check "the manual page heads tarquel(1), version $version" \
    grep -q "^\.TH TARQUEL 1 .*\"Tarquel $version\"" <(gunzip -c "$man_page")
check 'the manual page has every placeholder filled' test -z "$(gunzip -c "$man_page" | grep -o '@[A-Z_]*@')"

# ---------------------------------------------------------------------------------------
# The packaged program, with no display, no Qt platform and a home of its own: --version
# and --help answer and end without a window and without starting the server.
home=$WORK/home
mkdir -p "$home"
run_bare() {
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$root/usr/bin/tarquel" "$@"
}
rc=0
out=$(run_bare --version 2>&1) || rc=$?
same 'tarquel --version ends with 0' 0 "$rc"
same 'tarquel --version prints the name and version' "Tarquel $version - Sistema de Cuentas Corrientes" "$out"
rc=0
out=$(run_bare --help 2>&1) || rc=$?
same 'tarquel --help ends with 0' 0 "$rc"
check 'tarquel --help lists --version' grep -q -- '-v, --version' <<<"$out"
check 'tarquel --help names the settings file' grep -qF "Configuración: $home/.config/tarquel/tarquel.conf" <<<"$out"
same 'neither started the server nor made a folder' '' "$(find "$home" -mindepth 1)"

# ---------------------------------------------------------------------------------------
# Installed into a private dpkg root over the version before it, and removed again: the
# operator's data, settings and backups stay. The earlier version's package is made here from
# the same build under the earlier version number (the changelog's second entry): what an
# upgrade could touch is dpkg's work on the package's files, which are the same list.
# Root is needed to install as the package says (files owned by root).
if [[ $(id -u) -eq 0 ]]; then
    previous=$(dpkg-parsechangelog -l "$WORK/changelog" --offset 1 --count 1 -S Version)
    if ! (cd "$BINARY_DIR" && cpack -G DEB -B "$WORK/previous" -D CPACK_PACKAGE_VERSION="$previous") \
        >"$WORK/cpack-previous.log" 2>&1; then
        cat "$WORK/cpack-previous.log" >&2
    fi
    previous_deb=$WORK/previous/tarquel_${previous}_${arch}.deb
    same "the earlier version's package is version $previous" "$previous" "$(dpkg-deb -f "$previous_deb" Version 2>&1)"
    failures_before=$failures
    admin=$WORK/dpkg-root/var/lib/dpkg
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
    : >"$admin/status"
    dpkg_root() {
        dpkg --root="$WORK/dpkg-root" --force-depends --force-script-chrootless \
            --no-triggers "$@" >>"$WORK/dpkg.log" 2>&1
    }
    installed_version() {
        dpkg-query --admindir="$admin" -W -f='${Version} ${Status}' tarquel 2>&1
    }
    check "version $previous installs" dpkg_root --install "$previous_deb"
    same "version $previous is installed" "$previous install ok installed" "$(installed_version)"
    # An operator's folder as a start of the earlier version left it: the private server's
    # data, its log, the settings and backups (on disk and their log).
    operator=$WORK/dpkg-root/home/cantina
    mkdir -p "$operator/.local/share/tarquel/mariadb/tarquel" "$operator/tarquel-respaldos" "$operator/.config/tarquel"
    echo datos >"$operator/.local/share/tarquel/mariadb/ibdata1"
    echo tabla >"$operator/.local/share/tarquel/mariadb/tarquel/clientes.ibd"
    echo registro >"$operator/.local/share/tarquel/mariadb.err"
    echo copia >"$operator/tarquel-respaldos/tarquel-2026-01-01_120000.sql.gz"
    echo 'verificada' >"$operator/tarquel-respaldos/tarquel-respaldos.log"
    printf '[database]\nhost=192.168.0.10\n' >"$operator/.config/tarquel/tarquel.conf"
    chmod 700 "$operator/.local/share/tarquel"
    chmod 600 "$operator/.config/tarquel/tarquel.conf"
    operator_files() {
        (cd "$operator" && find . -printf '%M %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum)
    }
    before_upgrade=$(operator_files)

    check "version $version installs over $previous" dpkg_root --install "$deb"
    same "version $version is installed" "$version install ok installed" "$(installed_version)"
    check 'installed: /usr/bin/tarquel' test -x "$WORK/dpkg-root/usr/bin/tarquel"
    check 'installed: the backup script where the program looks for it' \
        test -x "$WORK/dpkg-root/usr/libexec/tarquel/guarda.sh"
    same "the upgrade leaves the operator's data folder, settings and backups as they were, modes included" \
        "$before_upgrade" "$(operator_files)"
    check 'the package purges' dpkg_root --purge tarquel
    same 'nothing of the package is left' '' \
        "$(cd "$WORK/dpkg-root" && find usr -mindepth 1 \( -type f -o -type l \) 2>/dev/null)"
    same "the operator's data, backups and settings are left alone" "$before_upgrade" "$(operator_files)"
    if ((failures > failures_before)); then cat "$WORK/dpkg.log" >&2; fi
else
    skip 'install and removal in a private dpkg root (needs root)'
fi

# ---------------------------------------------------------------------------------------
checks_summary
