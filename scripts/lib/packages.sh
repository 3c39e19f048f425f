# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages the program needs, and a way to install the missing ones.
# Sourced by scripts/run, scripts/test, scripts/bench and scripts/package.

TARQUEL_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libgl-dev libcups2-dev
    libmariadb-dev pkg-config libxlsxwriter-dev)
# The private server needs only the server's programs (mariadb-server-core), not the system's
# MariaDB service; qt6-translations-l10n: Qt's own texts in Spanish.
TARQUEL_RUN_PACKAGES=(mariadb-server-core mariadb-client fonts-dejavu-core fonts-wine libqt6sql6-mysql libxlsxwriter4
    qt6-translations-l10n)
# Xvfb, openbox and x11-utils: the pop-up test runs under a real X server with a window manager
# and asks the server where the windows are. librsvg2-bin: the scale test renders a picture's
# vector source to compare the program's picture with. python3-openpyxl: the export tests read the
# written workbooks back as a spreadsheet would. locales: the tests run in Spanish (es_ES.UTF-8).
TARQUEL_TEST_PACKAGES=(poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf cups-ipp-utils
    fonts-wqy-microhei fonts-symbola xvfb openbox x11-utils librsvg2-bin python3-openpyxl locales)
# Making the Debian package (scripts/package) and checking it (a test in scripts/test):
# cpack's dependency lookup (dpkg-shlibdeps, file), the icon sizes, the two validators.
# lintian: the package test checks the package as Debian would.
TARQUEL_PACKAGE_PACKAGES=(dpkg-dev file librsvg2-bin desktop-file-utils appstream lintian)
# Only for scripts/clean-system, which makes a clean Debian system to install the package on.
TARQUEL_CLEAN_SYSTEM_PACKAGES=(debootstrap)

# Installs the given packages when some are missing: with apt-get as root, otherwise prints the
# command to run and fails.
tarquel_ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Instalando: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Faltan paquetes. Ejecute como administrador:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

# Whether the given locale (es_ES.UTF-8) is there to be used: one with a decimal comma gives it.
tarquel_has_locale() {
    [ "$(LC_ALL=$1 locale decimal_point 2>/dev/null)" = "${2:-,}" ]
}

# Makes the given locale available (es_ES.UTF-8): as root through /etc/locale.gen and locale-gen
# (localedef where there is no locale.gen), otherwise prints the commands to run. Fails with a
# message when it is not there afterwards.
tarquel_ensure_locale() {
    local name=$1 language=${1%%.*} codeset=${1#*.}
    tarquel_has_locale "$name" && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Preparando la configuración regional $name"
        if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
            if grep -q "^# *$name $codeset\$" /etc/locale.gen; then
                sed -i "s/^# *$name $codeset\$/$name $codeset/" /etc/locale.gen
            elif ! grep -q "^$name $codeset\$" /etc/locale.gen; then
                echo "$name $codeset" >>/etc/locale.gen
            fi
            locale-gen >/dev/null || true
        fi
        tarquel_has_locale "$name" || localedef -i "$language" -f "$codeset" "$name" >/dev/null 2>&1 || true
    fi
    if ! tarquel_has_locale "$name"; then
        echo "Error: falta la configuración regional $name, con la que corren las pruebas." >&2
        echo "  Ejecute como administrador: apt-get install locales && localedef -i $language -f $codeset $name" >&2
        return 1
    fi
}

# Configures and builds the project into the given folder with the given build type.
tarquel_build() {
    local source_dir=$1 build_dir=$2 build_type=$3
    shift 3
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)"
}

# Succeeds when the given "Name <address>" names someone who can be written to: a name, and an
# address whose host has a dot and is none of the names kept for examples and local use.
tarquel_real_maintainer() {
    local pattern='^[^<>@]*[^<>@[:space:]][^<>@]* <[^<>@[:space:]]+@([^<>@[:space:]]+)>$' host
    [[ $1 =~ $pattern ]] || return 1
    host=${BASH_REMATCH[1],,}
    [[ $host == *.* && $host != *. && $host != .* ]] || return 1
    case $host in
        localhost | *.localhost | example.* | *.example.* | *.example | *.invalid | *.test | *.local | *.localdomain)
            return 1 ;;
    esac
}
