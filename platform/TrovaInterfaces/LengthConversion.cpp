#include "LengthConversion.h"

namespace {

// The scale of the network scene: how many scene pixels stand for one metre.
constexpr qreal kPixelsPerMetre = 10.0;

} // namespace

qreal m2p(qreal value)
{
    return value * kPixelsPerMetre;
}

qreal p2m(qreal value)
{
    return value / kPixelsPerMetre;
}
