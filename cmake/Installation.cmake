# Installing Korvella: both programs into bin/, their libraries into a private folder beside
# (lib/korvella, found through the programs' run path relative to themselves), and the data the
# program ships into share/korvella/<art>, where core::MitgelieferterOrdner looks for it relative
# to the program. Desktop entry, icons, AppStream metadata and the manual page of korvella-admin
# come from packaging/.
include(GNUInstallDirs)

# The version header, rewritten on every build from the project version and the commit.
set(KORVELLA_GENERIERT ${PROJECT_BINARY_DIR}/generiert)
set(KORVELLA_VERSION_ARGUMENTE -DQUELLE=${PROJECT_SOURCE_DIR} -DBASIS=${PROJECT_VERSION}
  -DVORLAGE=${PROJECT_SOURCE_DIR}/src/core/Versionsdaten.h.in -DZIEL=${KORVELLA_GENERIERT}/Versionsdaten.h
  -DTEXT=${KORVELLA_GENERIERT}/version.txt)
execute_process(COMMAND ${CMAKE_COMMAND} ${KORVELLA_VERSION_ARGUMENTE} -P ${PROJECT_SOURCE_DIR}/cmake/Version.cmake)
add_custom_target(korvella_version
  COMMAND ${CMAKE_COMMAND} ${KORVELLA_VERSION_ARGUMENTE} -P ${PROJECT_SOURCE_DIR}/cmake/Version.cmake
  BYPRODUCTS ${KORVELLA_GENERIERT}/Versionsdaten.h ${KORVELLA_GENERIERT}/version.txt
  COMMENT "Programmversion" VERBATIM)

set(KORVELLA_LIBDIR ${CMAKE_INSTALL_LIBDIR}/korvella)
set(KORVELLA_SHAREDIR share/korvella)

set(korvella_programme korvella-admin)
if(TARGET korvella)
  list(APPEND korvella_programme korvella)
endif()
set(korvella_bibliotheken "")
foreach(ziel IN LISTS KORVELLA_HEADLESS_LIBS KORVELLA_UI_LIBS ITEMS korvella_demo korvella_cli_werkzeuge)
  get_target_property(art ${ziel} TYPE)
  if(art STREQUAL "SHARED_LIBRARY")
    list(APPEND korvella_bibliotheken ${ziel})
  endif()
endforeach()
list(REMOVE_DUPLICATES korvella_bibliotheken)

# Only the programs see the version header: a new commit recompiles their main files, no library.
add_dependencies(${korvella_programme} korvella_version)
foreach(programm IN LISTS korvella_programme)
  target_include_directories(${programm} PRIVATE ${KORVELLA_GENERIERT})
endforeach()
set_target_properties(${korvella_programme} PROPERTIES INSTALL_RPATH "$ORIGIN/../${KORVELLA_LIBDIR}")
set_target_properties(${korvella_bibliotheken} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${korvella_programme} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The web window starts its browser from the program's own folder.
if(TARGET korvella-browser)
  install(TARGETS korvella-browser RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS ${korvella_bibliotheken} LIBRARY DESTINATION ${KORVELLA_LIBDIR})

# The lookup goes from bin/ to ../share/korvella; the folder names are those of the compiled-in copy.
install(DIRECTORY resources/Schriftverkehr/ DESTINATION ${KORVELLA_SHAREDIR}/schriftverkehr
  FILES_MATCHING PATTERN "*.docx")
install(DIRECTORY resources/reports/ DESTINATION ${KORVELLA_SHAREDIR}/berichte FILES_MATCHING PATTERN "*.json")
install(DIRECTORY docs/handbuch/ DESTINATION ${KORVELLA_SHAREDIR}/handbuch FILES_MATCHING PATTERN "*.md")

add_subdirectory(packaging)
