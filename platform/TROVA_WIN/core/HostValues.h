#pragma once

#include <QVariant>

#include <cmath>

namespace HostValues {

// A whole number however the workbench sent it: an integer, a float without
// a fraction, or the digits of one.
inline bool wholeNumber(const QVariant &value, qint64 *number)
{
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float) {
        const double real = value.toDouble();
        if (!std::isfinite(real) || real != std::trunc(real) || std::fabs(real) > 9.0e15)
            return false;
        *number = qint64(real);
        return true;
    }
    bool isNumber = false;
    *number = value.toLongLong(&isNumber);
    return isNumber;
}

// A real number that is one: a number or its digits, and finite.
inline bool finiteNumber(const QVariant &value, double *number)
{
    bool isNumber = false;
    *number = value.toDouble(&isNumber);
    return isNumber && std::isfinite(*number);
}

} // namespace HostValues
