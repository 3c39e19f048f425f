# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the program and its Debian package (scripts/package runs cpack with these rules).
#
# Installed layout, under the prefix (/usr in the package):
#   bin/tarquel                        the program
#   libexec/tarquel/guarda.sh          the backup script (Settings::defaultBackupScript looks here)
#   share/tarquel/schema.sql           the tables, for a shared server
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man1/, share/doc/tarquel/
#   share/doc/tarquel/guia/            the operator's guide, installed by the guide's own rules:
#                                      the package takes whatever is installed there
#
# Included from the top level after the `tarquel` executable is defined.

set(TARQUEL_APP_ID io.github.tarquel.Tarquel)
# The day this version was released; it goes with PROJECT_VERSION into the metainfo and manual.
set(TARQUEL_RELEASE_DATE 2026-12-13)
set(TARQUEL_BACKUP_SCRIPT /usr/libexec/tarquel/guarda.sh)
set(TARQUEL_SCHEMA /usr/share/tarquel/schema.sql)
set(TARQUEL_GUIDE /usr/share/tarquel/guia/index.html)
set(TARQUEL_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
# Who answers for the package: its Maintainer field and the signer of its changelog. The
# placeholder builds a package for tests; scripts/package refuses to make one with it.
set(TARQUEL_PACKAGE_MAINTAINER "Tarquel <tarquel@example.org>" CACHE STRING
    "The Maintainer field of the Debian package, \"Name <address>\"")

# Every library the program loads is bound at start, so its tables can be read-only.
target_link_options(tarquel PRIVATE -Wl,-z,now)
# --version and --help print the project's version; the windows name their launcher.
target_compile_definitions(tarquel PRIVATE
  TARQUEL_VERSION="${PROJECT_VERSION}" TARQUEL_APP_ID="${TARQUEL_APP_ID}")

install(TARGETS tarquel RUNTIME DESTINATION bin)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/guarda.sh DESTINATION libexec/tarquel)
install(FILES ${PROJECT_SOURCE_DIR}/db/schema.sql DESTINATION share/tarquel)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/tarquel)
# The operator's guide, where F1 finds it (share/doc may be left out of minimal installs).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guia DESTINATION share/tarquel)
# The licence in Debian's machine-readable form, where Debian looks for it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/tarquel)

# Launcher and software-centre entry.
configure_file(${CMAKE_CURRENT_LIST_DIR}/${TARQUEL_APP_ID}.metainfo.xml.in
               ${TARQUEL_PACKAGING_DIR}/${TARQUEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TARQUEL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TARQUEL_PACKAGING_DIR}/${TARQUEL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page, compressed as Debian keeps them (-n: no name or time stamp inside).
configure_file(${CMAKE_CURRENT_LIST_DIR}/tarquel.1.in ${TARQUEL_PACKAGING_DIR}/tarquel.1 @ONLY)
add_custom_command(OUTPUT ${TARQUEL_PACKAGING_DIR}/tarquel.1.gz
  COMMAND gzip -9nc tarquel.1 > tarquel.1.gz
  DEPENDS ${TARQUEL_PACKAGING_DIR}/tarquel.1
  WORKING_DIRECTORY ${TARQUEL_PACKAGING_DIR}
  VERBATIM)
install(FILES ${TARQUEL_PACKAGING_DIR}/tarquel.1.gz DESTINATION share/man/man1)
set(TARQUEL_PACKAGING_OUTPUTS ${TARQUEL_PACKAGING_DIR}/tarquel.1.gz)

# The package's changelog (Debian's format, newest first; a version without a Debian revision
# keeps it as changelog.gz) and the operators' NEWS in Spanish, compressed as Debian keeps them.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${TARQUEL_PACKAGING_DIR}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/NEWS ${TARQUEL_PACKAGING_DIR}/NEWS COPYONLY)
foreach(doc changelog NEWS)
  add_custom_command(OUTPUT ${TARQUEL_PACKAGING_DIR}/${doc}.gz
    COMMAND gzip -9nc ${doc} > ${doc}.gz
    DEPENDS ${TARQUEL_PACKAGING_DIR}/${doc}
    WORKING_DIRECTORY ${TARQUEL_PACKAGING_DIR}
    VERBATIM)
  install(FILES ${TARQUEL_PACKAGING_DIR}/${doc}.gz DESTINATION share/doc/tarquel)
  list(APPEND TARQUEL_PACKAGING_OUTPUTS ${TARQUEL_PACKAGING_DIR}/${doc}.gz)
endforeach()

# The icon: the sales picture's wallet on the screens' ground, scalable and in the usual
# pixel sizes. The SVG is put together here; rsvg-convert (librsvg2-bin) renders the sizes.
set(TARQUEL_ICON_SOURCE ${PROJECT_SOURCE_DIR}/resources/src/icons/wallet.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARQUEL_ICON_SOURCE})
file(READ ${TARQUEL_ICON_SOURCE} TARQUEL_ICON_PICTURE)
set(TARQUEL_ICON_SVG ${TARQUEL_PACKAGING_DIR}/icons/scalable/apps/tarquel.svg)
configure_file(${CMAKE_CURRENT_LIST_DIR}/icon/tarquel.svg.in ${TARQUEL_ICON_SVG} @ONLY)
install(FILES ${TARQUEL_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)

find_program(TARQUEL_RSVG_CONVERT rsvg-convert)
if(TARQUEL_RSVG_CONVERT)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${TARQUEL_PACKAGING_DIR}/icons/${size}x${size}/apps/tarquel.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TARQUEL_PACKAGING_DIR}/icons/${size}x${size}/apps
      COMMAND ${TARQUEL_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TARQUEL_ICON_SVG}
      DEPENDS ${TARQUEL_ICON_SVG}
      VERBATIM)
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    list(APPEND TARQUEL_PACKAGING_OUTPUTS ${png})
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the package cannot be made (package librsvg2-bin)")
  install(CODE "message(FATAL_ERROR \"The icon's pixel sizes were not made: install librsvg2-bin and configure again.\")")
endif()
add_custom_target(tarquel_packaging_files ALL DEPENDS ${TARQUEL_PACKAGING_OUTPUTS})

# The Debian package: tarquel_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarquel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "${TARQUEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sistema de Cuentas Corrientes para la cantina de una escuela")
# The summary is the first line of the Description field; this is the rest.
set(CPACK_PACKAGE_DESCRIPTION "Clientes, artículos con códigos de barras y precios, ventas a cuenta, pagos
que saldan artículos enteros, lista de precios y resúmenes impresos, y
copias de respaldo de la base de datos. Usa su propio servidor MariaDB
privado o un servidor compartido.")
# The Qt libraries come from dpkg-shlibdeps; the rest is loaded or started at run time: the SQL
# driver; the private server's programs and the scripts that make its system tables
# (mariadb-server-core: mariadbd, mariadb-install-db), without the system's own MariaDB service,
# which the program does not use on one PC; the client for the backup and the restore
# (mariadb-dump, mariadb); Qt's own Spanish texts (its dialogs' buttons); the fonts the screens
# name. guarda.sh's other tools (bash, gzip, sed, coreutils, findutils, util-linux) are essential,
# and awk is always there (lintian counts a dependency on it as needless). A shared server for several tills is the one suggestion.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-mysql, mariadb-server-core, mariadb-client, qt6-translations-l10n, fonts-wine, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
