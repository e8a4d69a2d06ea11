# Windows: the Qt and MinGW runtime DLLs and plug-ins beside the programs in the build's bin/
# (target windows_deploy, part of the build, so the tests and the programs run there under Wine),
# and the portable zip package configutil-<version>-win64.zip (target package_windows) made of
# the same files. Qt's plug-ins are found in the program's folder (platforms/, styles/, sqldrivers/); qt.conf
# points Qt's own translations at translations/ beside it.
set(CONFIGUTIL_QT_SOURCE_DIR "" CACHE PATH
    "Qt's source (scripts/build-qt-mingw's cache) for the licence texts of the package")

set(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
# The Qt DLLs are built with the compiler's runtime as DLLs (the programs link it statically).
set(runtime_dlls ${qt_bin}/libgcc_s_seh-1.dll ${qt_bin}/libstdc++-6.dll
                 ${qt_bin}/libwinpthread-1.dll)
# Qt6Sql: counterctl's commissioning records (src/records).
set(qt_dlls ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll ${qt_bin}/Qt6Sql.dll)
set(qt_platform ${qt_plugins}/platforms/qwindows.dll)
set(qt_style ${qt_plugins}/styles/qwindowsvistastyle.dll)
set(qt_sql_dll ${qt_bin}/Qt6Sql.dll)
foreach(file IN LISTS runtime_dlls qt_dlls qt_platform qt_style qt_sql_dll)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing from Qt for Windows")
  endif()
endforeach()
# Qt's SQLite driver (QSqlDatabase's "QSQLITE", the plug-in sqldrivers/qsqlite.dll with SQLite in
# it): the Qt for MinGW has none, as Debian's source leaves out the SQLite that Qt bundles;
# scripts/build-qt-sqlite-mingw builds it from Debian's sqlite3 source into a folder of its own
# (scripts/test-windows passes it here). A program linking Qt6::Sql needs nothing more: Qt loads
# the driver from sqldrivers/ beside the program.
set(CONFIGUTIL_QT_SQLITE_PREFIX "" CACHE PATH
    "Qt's SQLite driver for Windows (scripts/build-qt-sqlite-mingw --prefix)")
unset(Qt6QSQLiteDriverPlugin_DIR CACHE)  # found anew in the folder given, should it change
find_package(Qt6QSQLiteDriverPlugin CONFIG QUIET
  PATHS ${CONFIGUTIL_QT_SQLITE_PREFIX}/lib/cmake/Qt6Sql NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CONFIGUTIL_QT_SQLITE_PREFIX OR NOT TARGET Qt6::QSQLiteDriverPlugin)
  message(FATAL_ERROR "Qt's SQLite driver for Windows is not in \"${CONFIGUTIL_QT_SQLITE_PREFIX}\": "
                      "build it with scripts/build-qt-sqlite-mingw and configure with "
                      "-DCONFIGUTIL_QT_SQLITE_PREFIX=<the folder it prints>")
endif()
get_target_property(qt_sqlite_driver Qt6::QSQLiteDriverPlugin IMPORTED_LOCATION_RELEASE)
if(NOT EXISTS "${qt_sqlite_driver}")
  message(FATAL_ERROR "${qt_sqlite_driver} is missing: build scripts/build-qt-sqlite-mingw again")
endif()
# Qt's own texts (standard buttons, file dialogs) in the program's languages: the .qm files are the
# same on every platform, so the build machine's Qt (same version) gives them.
find_file(CONFIGUTIL_QTBASE_RU_QM qtbase_ru.qm
  PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CONFIGUTIL_QTBASE_RU_QM)
  message(FATAL_ERROR "qtbase_ru.qm not found (Debian's qt6-translations-l10n)")
endif()
get_filename_component(qt_translations ${CONFIGUTIL_QTBASE_RU_QM} DIRECTORY)
set(qt_qm_files ${qt_translations}/qtbase_ru.qm ${qt_translations}/qtbase_en.qm)
set(qt_conf ${CMAKE_BINARY_DIR}/generated/qt.conf)
file(WRITE ${qt_conf} "[Paths]\nPrefix = .\nTranslations = translations\n")

file(GLOB test_fonts /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf
                     /usr/share/fonts/truetype/liberation/LiberationMono-*.ttf)
if(NOT test_fonts)
  message(FATAL_ERROR "the Liberation fonts are missing (Debian's fonts-liberation)")
endif()
# counterctl's acceptance sheet draws on the offscreen platform, which reads its fonts from
# lib/fonts of the program's folder (qt.conf: the prefix is the folder): the package carries the
# sheet's font, DejaVu Sans, with its licence.
set(sheet_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(sheet_fonts_copyright /usr/share/doc/fonts-dejavu-core/copyright)
foreach(file IN LISTS sheet_fonts sheet_fonts_copyright)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing (Debian's fonts-dejavu-core)")
  endif()
endforeach()
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
add_custom_target(windows_deploy ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles ${bin}/translations
          ${bin}/sqldrivers
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${runtime_dlls} ${qt_dlls} ${qt_bin}/Qt6Test.dll
          ${qt_sql_dll} ${qt_conf} ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_sqlite_driver} ${bin}/sqldrivers
  # offscreen for the window tests without a display
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_platform}
          ${qt_plugins}/platforms/qoffscreen.dll ${bin}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_style} ${bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_qm_files} ${bin}/translations
  # The offscreen platform reads its fonts from <prefix>/lib/fonts (qt.conf: the prefix is bin/):
  # the Liberation fonts the Linux tests draw with.
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/lib/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${test_fonts} ${bin}/lib/fonts
  COMMENT "Qt and runtime DLLs, plug-ins and Qt's translations into bin/"
  VERBATIM)

# The package: the two programs (stripped), what they load (counterctl's records sheet: the module
# configutil-sheet.dll and the offscreen platform), the README and the licences, in one folder
# named like the zip.
set(package_name ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(stage ${CMAKE_BINARY_DIR}/package/${package_name})
set(licences)
if(CONFIGUTIL_QT_SOURCE_DIR)
  set(qt_src ${CONFIGUTIL_QT_SOURCE_DIR})
  list(APPEND licences
    ${qt_src}/LICENSES/LGPL-3.0-only.txt ${qt_src}/LICENSES/GPL-3.0-only.txt
    ${qt_src}/LICENSES/GPL-2.0-only.txt)
  # libjpeg-turbo (the logo's decoder, linked into configutil.exe): its BSD, IJG and zlib texts.
  set(jpeg_licences ${qt_src}/src/3rdparty/libjpeg/LICENSE
      ${qt_src}/src/3rdparty/libjpeg/ijg-license.txt ${qt_src}/src/3rdparty/libjpeg/zlib-license.txt)
endif()
add_custom_target(package_windows
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DZIP=${CMAKE_BINARY_DIR}/${package_name}.zip
          -DSTRIP=${CMAKE_STRIP}
          "-DPROGRAMS=$<TARGET_FILE:configutil>;$<TARGET_FILE:counterctl>;$<TARGET_FILE:configutil-sheet>"
          "-DDLLS=${runtime_dlls};${qt_dlls}"
          "-DPLATFORM=${qt_platform};${qt_plugins}/platforms/qoffscreen.dll" -DSTYLE=${qt_style}
          -DSQL_DLL=${qt_sql_dll} -DSQL_DRIVER=${qt_sqlite_driver} -DOBJDUMP=${CMAKE_OBJDUMP}
          "-DQM=${qt_qm_files}" -DQT_CONF=${qt_conf}
          "-DDOCS=${PROJECT_SOURCE_DIR}/dist/windows/README.txt"
          "-DFONTS=${sheet_fonts}" -DFONTS_COPYRIGHT=${sheet_fonts_copyright}
          "-DLICENCES=${licences}" "-DJPEG_LICENCES=${jpeg_licences}"
          "-DRUNTIME_COPYRIGHT=/usr/share/doc/gcc-mingw-w64-base/copyright;/usr/share/doc/mingw-w64-common/copyright"
          -P ${PROJECT_SOURCE_DIR}/cmake/PackageWindows.cmake
  DEPENDS configutil counterctl configutil-sheet ${PROJECT_SOURCE_DIR}/cmake/PackageWindows.cmake
  COMMENT "Windows package ${package_name}.zip"
  VERBATIM)
