# Man pages made from a program's own --help and --version by help2man, with the hand-written
# sections of dist/man/<program>.h2m (name, files, port names, exit status). One call per program:
#   configutil_man_page(<executable target> [FILES_MENTION word...] [CONTAINS text...]
#                       [LACKS text...] [COMMANDS command...] [DROP_HELP_SECTION heading]
#                       [RU_FILES_MENTION word...] [RU_CONTAINS text...] [RU_LACKS text...]
#                       [RU_DROP_HELP_SECTION heading])
# builds <build>/man/<target>.1 with the program, installs it gzip-compressed into share/man/man1
# (as Debian installs man pages), and registers the test man_<target> that renders it with
# groff -ww and man -l and fails on any warning, on a reference to itself, on a FILES section
# without one of the FILES_MENTION words (what the program writes there), or on a page without
# one of the CONTAINS texts or with one of the LACKS texts. COMMANDS adds a section with each command's own help
# ("<program> help COMMAND"); DROP_HELP_SECTION leaves a subsection of --help out of the page
# (one the page has a section of its own for). With dist/man/ru/<program>.h2m the same is made
# in Russian from "--lang ru --help" (headings from dist/man/ru/headings.txt), installed into
# share/man/ru/man1 for "man -L ru", and tested as man_<target>_ru.

# Windows has no man pages: the Windows package carries the README instead (and help2man would
# have to run the .exe files through Wine at build time).
if(CONFIGUTIL_PLATFORM STREQUAL "win")
  function(configutil_man_page target)
  endfunction()
  return()
endif()

find_program(HELP2MAN_EXECUTABLE help2man)
find_program(GZIP_EXECUTABLE gzip)
if(NOT HELP2MAN_EXECUTABLE OR NOT GZIP_EXECUTABLE)
  message(WARNING "help2man or gzip not found: no man pages (scripts/install-deps installs them)")
endif()

function(configutil_man_page target)
  cmake_parse_arguments(PARSE_ARGV 1 MAN "" "DROP_HELP_SECTION;RU_DROP_HELP_SECTION"
                        "FILES_MENTION;CONTAINS;LACKS;COMMANDS;RU_FILES_MENTION;RU_CONTAINS;RU_LACKS")
  if(NOT HELP2MAN_EXECUTABLE OR NOT GZIP_EXECUTABLE)
    return()
  endif()
  set(include_file ${PROJECT_SOURCE_DIR}/dist/man/${target}.h2m)
  if(NOT EXISTS ${include_file})
    message(FATAL_ERROR "configutil_man_page(${target}): ${include_file} is missing")
  endif()
  configutil_man_page_in(${target} en ${include_file} ${CMAKE_BINARY_DIR}/man
                         ${CMAKE_INSTALL_MANDIR}/man1 man_${target} "" "${MAN_DROP_HELP_SECTION}"
                         "${MAN_COMMANDS}" "${MAN_FILES_MENTION}" "${MAN_CONTAINS}"
                         "${MAN_LACKS}")
  set(ru_include_file ${PROJECT_SOURCE_DIR}/dist/man/ru/${target}.h2m)
  if(EXISTS ${ru_include_file})
    configutil_man_page_in(${target} ru ${ru_include_file} ${CMAKE_BINARY_DIR}/man/ru
                           ${CMAKE_INSTALL_MANDIR}/ru/man1 man_${target}_ru
                           ${PROJECT_SOURCE_DIR}/dist/man/ru/headings.txt
                           "${MAN_RU_DROP_HELP_SECTION}" "${MAN_COMMANDS}"
                           "${MAN_RU_FILES_MENTION}" "${MAN_RU_CONTAINS}" "${MAN_RU_LACKS}")
  endif()
endfunction()

# One page of a program in one language (en, ru): see configutil_man_page.
function(configutil_man_page_in target lang include_file dir install_dir test headings drop
         commands files_mention contains lacks)
  set(page ${dir}/${target}.1)
  set(intro_en "Each command's own options; the options above apply to every command.")
  set(intro_ru "Параметры каждой команды; параметры выше действуют для всех команд.")
  # help2man knows the words of English help only.
  if(lang STREQUAL "ru")
    set(usage_word "Использование:")
    set(options_heading "Параметры:")
  endif()
  # The program answers --help and --version without a display. help2man reads the include file
  # in its --locale's encoding (UTF-8 here; its default C would turn non-ASCII text into "?").
  # The language of the page is the one asked of the program (--lang), whatever the build
  # machine's locale.
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${HELP2MAN_EXECUTABLE} --no-info --section=1 --locale=C.UTF-8
            "--help-option=--lang=${lang} --help" "--version-option=--lang=${lang} --version"
            --include=${include_file}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} "-DDROP_HELP_SECTION=${drop}"
            -DPROGRAM=$<TARGET_FILE:${target}> "-DCOMMANDS=${commands}" -DLANG=${lang}
            "-DCOMMANDS_INTRO=${intro_${lang}}" -DHEADINGS=${headings}
            "-DUSAGE_WORD=${usage_word}" "-DOPTIONS_HEADING=${options_heading}"
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPagePost.cmake
    COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${page}
    DEPENDS ${target} ${include_file} ${headings} ${PROJECT_SOURCE_DIR}/cmake/ManPagePost.cmake
    COMMENT "Man page ${target}.1 (${lang})"
    VERBATIM)
  add_custom_target(${target}_man_${lang} ALL DEPENDS ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${install_dir})
  if(CONFIGUTIL_BUILD_TESTS)
    set(args --lang ${lang})
    foreach(text IN LISTS contains)
      list(APPEND args --contains ${text})
    endforeach()
    foreach(text IN LISTS lacks)
      list(APPEND args --lacks ${text})
    endforeach()
    add_test(NAME ${test}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/dist/check-man-page ${args} ${page}
                     ${files_mention})
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
