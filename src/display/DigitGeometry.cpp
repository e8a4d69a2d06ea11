// Qt-free.
#include "DigitGeometry.h"

#include <climits>
#include <cmath>

namespace {

struct GridPoint {
    int x;
    int y;
};

// Corners of each segment on the 18 x 30 design grid, in TBar order and drawing order.
constexpr GridPoint kOutline[kBarCount][6] = {
    {{3, 0}, {14, 0}, {15, 1}, {12, 4}, {5, 4}, {2, 1}},           // brUp
    {{1, 2}, {4, 5}, {4, 10}, {1, 13}, {0, 12}, {0, 3}},           // brLeftUp
    {{16, 2}, {17, 3}, {17, 12}, {16, 13}, {13, 10}, {13, 5}},     // brRightUp
    {{4, 12}, {13, 12}, {15, 14}, {13, 16}, {4, 16}, {2, 14}},     // brMiddle
    {{1, 15}, {4, 18}, {4, 24}, {1, 27}, {0, 26}, {0, 16}},        // brLeftDown
    {{16, 15}, {17, 16}, {17, 26}, {16, 27}, {13, 24}, {13, 18}},  // brRightDown
    {{5, 25}, {12, 25}, {15, 28}, {14, 29}, {3, 29}, {2, 28}},     // brDown
};

// Round to nearest, ties to even, whatever the floating-point rounding mode is; the result is
// clamped to the int range (an extreme Shift gives coordinates far outside any widget).
int RoundHalfEven(double v) {
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    const double whole = std::floor(v);
    const double diff = v - whole;
    long long r = static_cast<long long>(whole);
    if (diff > 0.5 || (diff == 0.5 && (r & 1) != 0)) {
        ++r;
    }
    return static_cast<int>(r);
}

// Segment sets of the accepted characters 0x20..0x7E; -1 marks a character that is not accepted.
constexpr int kNo = -1;
constexpr int kCharBars[0x7F - 0x20] = {
    0x00, kNo,  kNo,  kNo,  kNo,  kNo,  kNo,  kNo,   // 20 space ! " # $ % & '
    0x53, 0x65, kNo,  kNo,  kNo,  0x08, kNo,  kNo,   // 28 ( ) * + , - . /
    0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25,  // 30 0..7
    0x7F, 0x6F, kNo,  kNo,  kNo,  kNo,  kNo,  kNo,   // 38 8 9 : ; < = > ?
    kNo,  0x3F, 0x7F, 0x53, 0x77, 0x5B, 0x1B, kNo,   // 40 @ A B C D E F G
    0x3E, 0x24, kNo,  kNo,  0x52, kNo,  kNo,  0x77,  // 48 H I J K L M N O
    0x1F, kNo,  0x3F, 0x6B, kNo,  0x76, kNo,  kNo,   // 50 P Q R S T U V W
    kNo,  kNo,  kNo,  0x53, kNo,  0x65, kNo,  0x40,  // 58 X Y Z [ \ ] ^ _
    kNo,  kNo,  0x7A, 0x58, 0x7C, 0x5F, 0x1B, kNo,   // 60 ` a b c d e f g
    0x3A, 0x20, kNo,  kNo,  0x24, kNo,  kNo,  0x78,  // 68 h i j k l m n o
    0x1F, 0x2F, 0x18, 0x6B, kNo,  0x70, kNo,  kNo,   // 70 p q r s t u v w
    kNo,  kNo,  kNo,  kNo,  0x24, kNo,  0x01,        // 78 x y z { | } ~
};

}  // namespace

SegmentPolygon SegmentPoints(int width, int height, int shift, TBar segment) {
    // The two scale factors are single precision, as the figure has always been drawn; the rest
    // is double. Width - Shift is formed in double so that no Shift can overflow it.
    const float sx = static_cast<float>((static_cast<double>(width) - shift) / 18.0);
    const float sy = static_cast<float>(static_cast<double>(height) / 30.0);
    SegmentPolygon polygon{};
    if (segment >= kBarCount) {
        return polygon;
    }
    const GridPoint* corners = kOutline[segment];
    for (int i = 0; i < 6; ++i) {
        const double gx = corners[i].x;
        const double gy = corners[i].y;
        // The slant follows the design-grid Y: full Shift at the top, none at Y = 30.
        polygon[i].x = RoundHalfEven(gx * sx - shift * (gy / 30.0 - 1.0));
        polygon[i].y = RoundHalfEven(gy * sy);
    }
    return polygon;
}

std::optional<TBars> CharacterBars(unsigned char c) {
    if (c < 0x20 || c > 0x7E) {
        return std::nullopt;
    }
    const int bars = kCharBars[c - 0x20];
    if (bars == kNo) {
        return std::nullopt;
    }
    return static_cast<TBars>(bars);
}
