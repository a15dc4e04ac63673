#include "LengthConversion.h"

namespace {

// The network scene counts in metres, as the host's view draws it: one
// scene pixel is one metre.
constexpr qreal kPixelsPerMetre = 1.0;

} // namespace

qreal m2p(qreal value)
{
    return value * kPixelsPerMetre;
}

qreal p2m(qreal value)
{
    return value / kPixelsPerMetre;
}
