# libjpeg for the logo on Unix: the system's (Debian's libjpeg-dev), as the target configutil_jpeg.
find_package(JPEG REQUIRED)
# The logo's decoder linked in when the static library is there (Debian's libjpeg-dev has it):
# only the decoder's own pages load, not the whole shared library (about 0.4 MB less memory
# at start, and one library fewer for the dynamic linker).
find_library(CONFIGUTIL_JPEG_STATIC NAMES libjpeg.a)
if(CONFIGUTIL_JPEG_STATIC)
  add_library(configutil_jpeg INTERFACE)
  target_include_directories(configutil_jpeg INTERFACE ${JPEG_INCLUDE_DIRS})
  target_link_libraries(configutil_jpeg INTERFACE ${CONFIGUTIL_JPEG_STATIC})
else()
  add_library(configutil_jpeg INTERFACE)
  target_link_libraries(configutil_jpeg INTERFACE JPEG::JPEG)
endif()
