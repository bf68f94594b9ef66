# The Debian package (cpack -G DEB in the build folder). Its version is the program's version as
# cmake/Version.cmake wrote it at the last build, read when cpack runs, so package, korvella-admin
# --version and the about window agree even after commits since the last configure.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvella)
set(CPACK_PACKAGE_VENDOR "Korvella")
set(CPACK_PACKAGE_CONTACT "Korvella <info@korvella.de>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.korvella.de/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vereinsverwaltung für die Geschäftsstelle")
set(CPACK_PACKAGE_DESCRIPTION
  "Mitglieder, Firmen und Personal, Beitragseinzug per SEPA-Lastschrift, Rechnungen, Buchungsjournal\n"
  "und Spendenbescheinigungen, Berichte, Briefe, Kalender und Planung, Datensicherung und eine\n"
  "gemeinsame Server-Datenbank für mehrere Arbeitsplätze. korvella-admin verwaltet den\n"
  "Programmordner ohne Oberfläche.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries; the rest are programs and data the binaries use at run time:
# the office program for letters, the sqlcipher shell for direct access to the database, the
# bank code file init reads, the font of logo and reports, the icon theme of the ribbon, the
# window system plug-ins and the German texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_INSTALL_LIBDIR}/korvella")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libreoffice-writer | libreoffice-writer-nogui, sqlcipher, libktoblzcheck1v5, fonts-dejavu-core, adwaita-icon-theme, qt6-qpa-plugins, qt6-translations-l10n")

set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PaketVersion.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [=[
if(EXISTS "@KORVELLA_GENERIERT@/version.txt")
  file(STRINGS "@KORVELLA_GENERIERT@/version.txt" CPACK_PACKAGE_VERSION LIMIT_COUNT 1)
  set(CPACK_DEBIAN_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}")
endif()
]=] @ONLY)

include(CPack)
