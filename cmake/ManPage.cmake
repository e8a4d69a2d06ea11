# Man pages made from a program's own --help and --version by help2man, with the hand-written
# sections of dist/man/<program>.h2m (name, files, port names, exit status). One call per program:
#   configutil_man_page(<executable target> [FILES_MENTION word...])
# builds <build>/man/<target>.1 with the program, installs it gzip-compressed into share/man/man1
# (as Debian installs man pages), and registers the test man_<target> that renders it with
# groff -ww and man -l and fails on any warning, on a reference to itself, or on a FILES section
# without one of the FILES_MENTION words (what the program writes there).

find_program(HELP2MAN_EXECUTABLE help2man)
find_program(GZIP_EXECUTABLE gzip)
if(NOT HELP2MAN_EXECUTABLE OR NOT GZIP_EXECUTABLE)
  message(WARNING "help2man or gzip not found: no man pages (scripts/install-deps installs them)")
endif()

function(configutil_man_page target)
  cmake_parse_arguments(PARSE_ARGV 1 MAN "" "" "FILES_MENTION")
  if(NOT HELP2MAN_EXECUTABLE OR NOT GZIP_EXECUTABLE)
    return()
  endif()
  set(include_file ${PROJECT_SOURCE_DIR}/dist/man/${target}.h2m)
  if(NOT EXISTS ${include_file})
    message(FATAL_ERROR "configutil_man_page(${target}): ${include_file} is missing")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  # The program answers --help and --version without a display. help2man reads the include file
  # in its --locale's encoding (UTF-8 here; its default C would turn non-ASCII text into "?").
  # The pages are English whatever the build machine's locale: --lang=en.
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${HELP2MAN_EXECUTABLE} --no-info --section=1 --locale=C.UTF-8
            "--help-option=--lang=en --help" "--version-option=--lang=en --version"
            --include=${include_file}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${page}
    DEPENDS ${target} ${include_file}
    COMMENT "Man page ${target}.1"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(CONFIGUTIL_BUILD_TESTS)
    add_test(NAME man_${target}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/dist/check-man-page ${page} ${MAN_FILES_MENTION})
    set_tests_properties(man_${target} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
