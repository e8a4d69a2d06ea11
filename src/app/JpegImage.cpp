#include "JpegImage.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

// Larger pictures are refused rather than allocated: a damaged header may claim anything.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;

// libjpeg's default error_exit ends the process; ours jumps back to the decoder instead.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnError(j_common_ptr cinfo) {
    JumpOut(cinfo);
}

// Level -1 is a warning about damaged data (libjpeg would go on with grey filler); it counts as
// a failure. Trace messages (level >= 0) are dropped: the program writes no diagnostics.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {
        JumpOut(cinfo);
    }
}

// Only plain C objects live in this frame, so the jump back skips no destructor. The image is
// allocated in the caller's frame and only its pixels are written here.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const unsigned char* data,
            unsigned long size, QImage& image) {
    if (setjmp(err.jump) != 0) {
        return false;
    }
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    if (static_cast<long long>(cinfo.output_width) * cinfo.output_height > kMaxPixels) {
        std::strncpy(err.message, "Picture too large", sizeof err.message);
        return false;
    }
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB888);
    if (image.isNull()) {
        std::strncpy(err.message, "Out of memory", sizeof err.message);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, QString* error) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    jpeg_create_decompress(&cinfo);

    QImage image;
    const bool ok = Decode(cinfo, err, reinterpret_cast<const unsigned char*>(data.constData()),
                           static_cast<unsigned long>(data.size()), image);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(err.message);
        }
        return QImage();
    }
    if (error != nullptr) {
        error->clear();
    }
    return image;
}
