# The Windows resources of a program: the project's icon (made at build time from the PNG icons of
# dist/icons by dist/windows/make-ico) and its version (Explorer's "Details" tab):
#   configutil_windows_resources(<executable target> "<description>")
include_guard(GLOBAL)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Included by several folders, made once (target configutil_ico).
set(CONFIGUTIL_ICO ${CMAKE_BINARY_DIR}/generated/configutil.ico)
set(configutil_icon_pngs)
foreach(size 16 32 48 64 128 256)
  list(APPEND configutil_icon_pngs
       ${PROJECT_SOURCE_DIR}/dist/icons/hicolor/${size}x${size}/apps/${CONFIGUTIL_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${CONFIGUTIL_ICO}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/dist/windows/make-ico ${CONFIGUTIL_ICO}
          ${configutil_icon_pngs}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/windows/make-ico ${configutil_icon_pngs}
  COMMENT "Windows icon configutil.ico from dist/icons"
  VERBATIM)
add_custom_target(configutil_ico DEPENDS ${CONFIGUTIL_ICO})

function(configutil_windows_resources target description)
  set(RC_NAME ${target})
  set(RC_FILE_NAME ${target}.exe)
  set(RC_DESCRIPTION "${description}")
  set(RC_ICON ${CMAKE_BINARY_DIR}/generated/configutil.ico)
  set(RC_PATCH 0)
  if(PROJECT_VERSION_PATCH)
    set(RC_PATCH ${PROJECT_VERSION_PATCH})
  endif()
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the icon, which the build makes first.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${RC_ICON})
  add_dependencies(${target} configutil_ico)
endfunction()
