// Qt-free. Seven-segment geometry and character table of the digit control.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The seven segments, in drawing order.
enum TBar : std::uint8_t {
    brUp = 0,
    brLeftUp,
    brRightUp,
    brMiddle,
    brLeftDown,
    brRightDown,
    brDown
};
constexpr int kBarCount = 7;

// Set of TBar in one byte: segment n is a member when bit n is set (bit 7 never set).
using TBars = std::uint8_t;
constexpr TBars BarBit(TBar bar) {
    return static_cast<TBars>(1u << bar);
}

struct PixelPoint {
    int x;
    int y;
    bool operator==(const PixelPoint& o) const { return x == o.x && y == o.y; }
};
using SegmentPolygon = std::array<PixelPoint, 6>;

// The six pixel corners of one segment for a control of the given size and slant: scale factors
// (width - shift) / 18 and height / 30 in single precision, the slant from the design-grid Y,
// each coordinate rounded to nearest with ties to even. A segment outside TBar gives six (0, 0).
SegmentPolygon SegmentPoints(int width, int height, int shift, TBar segment);

// The segment set of an accepted character; nullopt when the character is not accepted.
std::optional<TBars> CharacterBars(unsigned char c);
