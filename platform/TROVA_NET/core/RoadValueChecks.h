#pragma once

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace TROVA_NET {

// Inside the model: how values are checked, and the faults named.

struct RoadSignalPlan;

// The faults' texts, translated as RoadNet's own.
struct RoadNetText
{
    Q_DECLARE_TR_FUNCTIONS(RoadNet)
};

inline bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

inline bool isUsableAmount(qreal value)
{
    return std::isfinite(value) && value >= 0;
}

// A value of a record: `subject` is "Vehicle type 3", `what` the value's
// name with its unit ("a length of %1 m"), `positive` whether 0 is refused
// too.
inline bool checkAmount(const QString &subject, const QString &what, qreal value, bool positive, QString *error)
{
    if (isUsableAmount(value) && (!positive || value > 0))
        return true;
    return fail(error,
                RoadNetText::tr("%1 has %2; it must be finite and %3.")
                    .arg(subject, what.arg(value), positive ? RoadNetText::tr("above 0") : RoadNetText::tr("not below 0")));
}

// A signal plan's values: times and durations finite and not below 0, a
// plan that ends after it starts.
bool checkSignalPlan(const RoadSignalPlan &plan, QString *error);

} // namespace TROVA_NET
