#pragma once

#include <QtGlobal>

namespace Online {

// One vehicle type of a composition and its share; always made from both
// values.
struct VehiComposition
{
    VehiComposition(long c, qreal p) : vehiTypeCode(c), proportion(p) {}

    long vehiTypeCode;
    qreal proportion;
};

} // namespace Online
