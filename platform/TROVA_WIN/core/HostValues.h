#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>

namespace HostValues {

// A whole number as the workbench sends one: an integer, or a number
// without a fraction (QML sends every number as a double). Text, a switch
// and a fraction are none, whatever they would read as.
inline bool wholeNumber(const QVariant &value, qint64 *number)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        *number = value.toLongLong();
        return true;
    case QMetaType::ULongLong:
        *number = value.toLongLong();
        return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = value.toDouble();
        if (!std::isfinite(real) || real != std::trunc(real) || std::fabs(real) > 9.0e15)
            return false;
        *number = qint64(real);
        return true;
    }
    default:
        return false;
    }
}

// A whole number as above, or the digits of one: a setting may come as
// the text of its field. A switch is none.
inline bool wholeNumberOrDigits(const QVariant &value, qint64 *number)
{
    if (value.userType() != QMetaType::QString)
        return wholeNumber(value, number);
    bool isNumber = false;
    *number = value.toString().toLongLong(&isNumber);
    return isNumber;
}

// An id: a whole number above 0.
inline bool id(const QVariant &value, qint64 *number)
{
    return wholeNumber(value, number) && *number > 0;
}

// What a refusal quotes of a value it was given: its text, cut short where
// it is long (a key or a number can be megabytes).
inline QString quoted(const QVariant &value)
{
    constexpr int Longest = 40;
    const QString text = value.toString();
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("…");
}

// A real number that is one: a number or its digits, and finite.
inline bool finiteNumber(const QVariant &value, double *number)
{
    bool isNumber = false;
    *number = value.toDouble(&isNumber);
    return isNumber && std::isfinite(*number);
}

} // namespace HostValues
