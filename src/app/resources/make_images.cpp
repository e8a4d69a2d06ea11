// Draws the program's pictures from one cogwheel drawing and writes them:
//   <resources>/logo.jpg  57 x 54, a light cogwheel on blue (baseline JPEG through libjpeg);
//   <resources>/icon.png  32 x 32, a grey cogwheel on a transparent ground (the window icon);
//   <icons>/hicolor/NxN/apps/<id>.png for N = 16, 32, 48, 64, 128, 256, the same icon at each size;
//   <icons>/hicolor/scalable/apps/<id>.svg, the same icon as outlines.
// Build and run it with the CMake target regenerate_images; the outputs are committed, so a normal
// build never runs it.
// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Gear {
    double cx, cy;  // centre
    double outer;   // radius at the tooth tips
    double root;    // radius between the teeth
    double hole;    // radius of the axle hole
    int teeth;
    double tipShare;   // share of one tooth pitch taken by the tip
    double baseShare;  // share taken by the tooth at the root (wider: slanted flanks)
};

// Radius of the gear's outline at angle a.
double OutlineRadius(const Gear& g, double a) {
    const double pitch = 2.0 * kPi / g.teeth;
    double t = std::fmod(a, pitch) / pitch;  // 0..1 within one tooth pitch
    if (t < 0) {
        t += 1.0;
    }
    const double d = std::fabs(t - 0.5);  // distance from the tooth's middle
    const double tipHalf = g.tipShare / 2.0;
    const double baseHalf = g.baseShare / 2.0;
    if (d <= tipHalf) {
        return g.outer;
    }
    if (d >= baseHalf) {
        return g.root;
    }
    const double f = (d - tipHalf) / (baseHalf - tipHalf);
    return g.outer + (g.root - g.outer) * f;
}

bool InsideGear(const Gear& g, double x, double y) {
    const double dx = x - g.cx;
    const double dy = y - g.cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r < g.hole) {
        return false;
    }
    return r <= OutlineRadius(g, std::atan2(dy, dx));
}

// Share of pixel (px, py) covered by the gear, from 8 x 8 samples; the gear's units are pixels
// times scale.
double Coverage(const Gear& g, int px, int py, double scale = 1.0) {
    constexpr int kSamples = 8;
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            const double x = (px + (sx + 0.5) / kSamples) / scale;
            const double y = (py + (sy + 0.5) / kSamples) / scale;
            inside += InsideGear(g, x, y) ? 1 : 0;
        }
    }
    return static_cast<double>(inside) / (kSamples * kSamples);
}

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

bool WriteLogo(const std::string& path) {
    constexpr int kWidth = 57;
    constexpr int kHeight = 54;
    const Gear gear{28.5, 26.0, 22.0, 17.0, 7.0, 10, 0.22, 0.42};
    const Gear shadow{29.5, 27.5, 22.0, 17.0, 7.0, 10, 0.22, 0.42};
    const Rgb top{0x2A, 0x6E, 0xB4};     // the ground runs from a lighter blue at the top...
    const Rgb bottom{0x1D, 0x5E, 0xA2};  // ...to the header bar's blue at the bottom
    const Rgb shade{0x12, 0x3C, 0x6A};
    const Rgb light{0xE6, 0xEE, 0xF7};
    const Rgb lower{0xB8, 0xCC, 0xE2};  // the gear darkens a little towards its lower edge

    std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth * kHeight * 3));
    for (int y = 0; y < kHeight; ++y) {
        const Rgb ground = Mix(top, bottom, static_cast<double>(y) / (kHeight - 1));
        const Rgb face = Mix(light, lower, static_cast<double>(y) / (kHeight - 1));
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = Mix(ground, shade, 0.6 * Coverage(shadow, x, y));
            c = Mix(c, face, Coverage(gear, x, y));
            unsigned char* p = &rgb[static_cast<std::size_t>((y * kWidth + x) * 3)];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
        }
    }

    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);  // exiting on an error is right for a build tool
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.next_scanline * kWidth * 3)];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// The icon is drawn on a 32-unit square: a grey gear with a darker rim, the rim being what a
// slightly smaller gear leaves uncovered.
constexpr double kIconUnits = 32.0;
const Gear kIconGear{16.0, 16.0, 15.0, 11.5, 4.5, 8, 0.24, 0.44};
const Gear kIconInner{kIconGear.cx,         kIconGear.cy,         kIconGear.outer - 1.2,
                      kIconGear.root - 1.2, kIconGear.hole + 1.2, kIconGear.teeth,
                      kIconGear.tipShare,   kIconGear.baseShare};
const Rgb kIconEdge{0x50, 0x50, 0x50};
const Rgb kIconFace{0xA8, 0xA8, 0xA8};

QImage DrawIcon(int size) {
    const double scale = size / kIconUnits;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double cover = Coverage(kIconGear, x, y, scale);
            const double core = cover > 0 ? Coverage(kIconInner, x, y, scale) / cover : 0.0;
            const Rgb c = Mix(kIconEdge, kIconFace, std::fmin(1.0, core));
            image.setPixel(x, y, qRgba(Byte(c.r), Byte(c.g), Byte(c.b), Byte(255.0 * cover)));
        }
    }
    return image;
}

bool WritePng(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The gear's outline as an SVG path: the toothed rim, sampled finely with every corner of a tooth
// on it, and the axle hole as a circle (cut out by the even-odd rule).
std::string GearPath(const Gear& g) {
    std::vector<double> steps;  // positions within one tooth pitch, 0..1
    for (int i = 0; i < 32; ++i) {
        steps.push_back(i / 32.0);
    }
    for (const double corner : {0.5 - g.baseShare / 2, 0.5 - g.tipShare / 2, 0.5 + g.tipShare / 2,
                                0.5 + g.baseShare / 2}) {
        steps.push_back(corner);
    }
    std::sort(steps.begin(), steps.end());
    const double pitch = 2.0 * kPi / g.teeth;
    std::string d;
    for (int tooth = 0; tooth < g.teeth; ++tooth) {
        for (const double t : steps) {
            const double a = (tooth + t) * pitch;
            const double r = OutlineRadius(g, a);
            d += (d.empty() ? "M" : "L") + Number(g.cx + r * std::cos(a)) + "," +
                 Number(g.cy + r * std::sin(a));
        }
    }
    d += "Z";
    const std::string h = Number(g.hole);
    d += "M" + Number(g.cx - g.hole) + "," + Number(g.cy) + "a" + h + "," + h + " 0 1,0 " +
         Number(2 * g.hole) + ",0a" + h + "," + h + " 0 1,0 " + Number(-2 * g.hole) + ",0Z";
    return d;
}

std::string Colour(const Rgb& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b));
    return buf;
}

bool WriteIconSvg(const QString& path) {
    const std::string units = std::to_string(static_cast<int>(kIconUnits));
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        units + "\" height=\"" + units + "\" viewBox=\"0 0 " + units + " " + units + "\">\n" +
        "  <path fill=\"" + Colour(kIconEdge) + "\" fill-rule=\"evenodd\" d=\"" +
        GearPath(kIconGear) + "\"/>\n" + "  <path fill=\"" + Colour(kIconFace) +
        "\" fill-rule=\"evenodd\" d=\"" + GearPath(kIconInner) + "\"/>\n" + "</svg>\n";
    if (!QDir().mkpath(QFileInfo(path).path())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (out == nullptr) {
        std::perror(qPrintable(path));
        return false;
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <resources folder> <icons folder> <application id>\n",
                     argv[0]);
        return 2;
    }
    const std::string resources = argv[1];
    const QString icons = QString::fromLocal8Bit(argv[2]);
    const QString id = QString::fromLocal8Bit(argv[3]);
    if (!WriteLogo(resources + "/logo.jpg")) {
        return 1;
    }
    if (!WritePng(DrawIcon(32), QString::fromLocal8Bit(resources.c_str()) + "/icon.png")) {
        return 1;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path =
            QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(icons).arg(size).arg(id);
        if (!WritePng(DrawIcon(size), path)) {
            return 1;
        }
    }
    return WriteIconSvg(QStringLiteral("%1/hicolor/scalable/apps/%2.svg").arg(icons, id)) ? 0 : 1;
}
