# Makes the Windows zip package (run by the target package_windows, cmake/Packaging_win.cmake):
# a fresh folder STAGE with the programs and the DLLs (stripped), the plug-ins (Qt Sql and its SQLite
# driver when a program imports Qt6Sql.dll), Qt's translations, qt.conf, the README and the
# licences and the sheet's font, zipped as ZIP with that folder at its top.
foreach(var STAGE ZIP PROGRAMS DLLS PLATFORM STYLE SQL_DLL SQL_DRIVER OBJDUMP QM QT_CONF DOCS FONTS
            FONTS_COPYRIGHT)
  if(NOT ${var})
    message(FATAL_ERROR "PackageWindows.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT LICENCES OR NOT JPEG_LICENCES)
  message(FATAL_ERROR "The package needs Qt's licence texts: configure with "
                      "-DCONFIGUTIL_QT_SOURCE_DIR=<Qt's source> (scripts/test-windows does)")
endif()

file(REMOVE_RECURSE ${STAGE})
file(REMOVE ${ZIP})
file(MAKE_DIRECTORY ${STAGE}/platforms ${STAGE}/styles ${STAGE}/translations
     ${STAGE}/licences/qt ${STAGE}/licences/libjpeg-turbo ${STAGE}/licences/mingw-w64)

file(COPY ${PROGRAMS} ${DLLS} ${QT_CONF} ${DOCS} DESTINATION ${STAGE})
file(COPY ${PLATFORM} DESTINATION ${STAGE}/platforms)
file(COPY ${STYLE} DESTINATION ${STAGE}/styles)
# Qt Sql and its SQLite driver only when a program uses them (imports Qt6Sql.dll).
set(uses_sql FALSE)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE imports RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${program} failed")
  endif()
  if(imports MATCHES "DLL Name: Qt6Sql\\.dll")
    set(uses_sql TRUE)
  endif()
endforeach()
if(uses_sql)
  file(COPY ${SQL_DLL} DESTINATION ${STAGE})
  file(COPY ${SQL_DRIVER} DESTINATION ${STAGE}/sqldrivers)
endif()
# Without their debugging information (the Qt and runtime DLLs carry theirs too): a quarter of
# the size.
if(STRIP)
  file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
  foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${STRIP} ${binary} failed")
    endif()
  endforeach()
endif()
file(COPY ${QM} DESTINATION ${STAGE}/translations)
file(COPY ${LICENCES} DESTINATION ${STAGE}/licences/qt)
# The sheet's font for the offscreen platform (lib/fonts under the prefix qt.conf names).
file(COPY ${FONTS} DESTINATION ${STAGE}/lib/fonts)
configure_file(${FONTS_COPYRIGHT} ${STAGE}/licences/fonts-dejavu/copyright.txt COPYONLY)
file(COPY ${JPEG_LICENCES} DESTINATION ${STAGE}/licences/libjpeg-turbo)
# The compiler's runtime DLLs (GCC's runtime library exception, winpthreads' licence): Debian's
# copyright files of the packages they come from.
set(index 0)
foreach(copyright IN LISTS RUNTIME_COPYRIGHT)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${copyright} is missing (Debian's mingw-w64 packages)")
  endif()
  get_filename_component(package ${copyright} DIRECTORY)
  get_filename_component(package ${package} NAME)
  configure_file(${copyright} ${STAGE}/licences/mingw-w64/${package}.txt COPYONLY)
endforeach()

get_filename_component(top ${STAGE} NAME)
get_filename_component(parent ${STAGE} DIRECTORY)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${top}
                WORKING_DIRECTORY ${parent} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zipping ${top} failed")
endif()
message(STATUS "Windows package: ${ZIP}")
