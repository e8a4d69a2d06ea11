# libjpeg for the logo on Windows, as the target configutil_jpeg: the libjpeg(-turbo) that Qt
# builds for its own JPEG plugin and installs as a static library (Qt6::BundledLibjpeg) with its
# headers and generated jconfig.h (include/QtJpeg, the target Qt6::JpegPrivate). Our decoder
# (src/app/JpegImage.cpp) calls it directly, as it calls the system's libjpeg on Linux; no second
# libjpeg has to be built for the cross build, and the one linked is the one Qt tested.
find_package(Qt6 REQUIRED COMPONENTS BundledLibjpeg JpegPrivate)
add_library(configutil_jpeg INTERFACE)
get_target_property(configutil_jpeg_headers Qt6::JpegPrivate INTERFACE_INCLUDE_DIRECTORIES)
# Only the headers of Qt6::JpegPrivate (not its QT_JPEG_LIB definition).
target_include_directories(configutil_jpeg SYSTEM INTERFACE ${configutil_jpeg_headers})
target_link_libraries(configutil_jpeg INTERFACE Qt6::BundledLibjpeg)
