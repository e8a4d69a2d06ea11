// Qt-free.
#include "DigitGeometry.h"

SegmentPolygon SegmentPoints(int, int, int, TBar) { return {}; }
std::optional<TBars> CharacterBars(unsigned char) { return std::nullopt; }
