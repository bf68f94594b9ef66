# The program's one version text: the project version, and "+g<commit>" when the sources are a
# git checkout. Run as a script (cmake -P) on every build; it rewrites its outputs only when the
# text changed, so a build without a new commit recompiles nothing.
#   QUELLE   source folder        BASIS  project version (1.0.0)
#   VORLAGE  src/core/Versionsdaten.h.in
#   ZIEL     generated header     TEXT   plain text file with the version (read by CPack)
set(KORVELLA_VERSION "${BASIS}")
if(EXISTS "${QUELLE}/.git")
  find_program(KORVELLA_GIT git)
  if(KORVELLA_GIT)
    execute_process(COMMAND "${KORVELLA_GIT}" -C "${QUELLE}" rev-parse --short=7 HEAD
      OUTPUT_VARIABLE commit RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
      string(APPEND KORVELLA_VERSION "+g${commit}")
    endif()
  endif()
endif()
configure_file("${VORLAGE}" "${ZIEL}" @ONLY)
file(CONFIGURE OUTPUT "${TEXT}" CONTENT "${KORVELLA_VERSION}\n")
