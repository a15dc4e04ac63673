#pragma once

#include <QtGlobal>

// A namespace of the host API, which Python cannot instantiate.
namespace ProbeSpace {

struct Point
{
    qreal x = 0;
    qreal y = 0;
};

} // namespace ProbeSpace
