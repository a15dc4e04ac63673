#pragma once

#include "RoadValueChecks.h"

#include <algorithm>
#include <limits>

namespace TROVA_NET {

// Inside the model: how the add functions of RoadNet give ids and refuse.

inline std::nullptr_t refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return nullptr;
}

// The id a new object gets: the one asked for, or else the next free one.
// 0, with the reason, when it cannot have it. `taken` tells whether an id
// is in use; `kind` names the object in the reason ("link").
// A kind given as source text is translated only when an id is refused:
// a network's file adds hundreds of thousands of objects.
inline QString kindName(const QString &kind)
{
    return kind;
}

inline QString kindName(const char *kind)
{
    return RoadNetText::tr(kind);
}

template<typename Taken, typename Kind>
qint64 chooseId(qint64 wanted, qint64 next, const Taken &taken, const Kind &kind, QString *error)
{
    if (wanted < 0) {
        refuse(error, RoadNetText::tr("The %1 id %2 is not above 0.").arg(kindName(kind)).arg(wanted));
        return 0;
    }
    const qint64 id = wanted ? wanted : next;
    if (taken(id)) {
        refuse(error, RoadNetText::tr("The %1 id %2 is already in use.").arg(kindName(kind)).arg(id));
        return 0;
    }
    return id;
}

inline void advance(qint64 &next, qint64 used)
{
    if (used < std::numeric_limits<qint64>::max())
        next = std::max(next, used + 1);
}

} // namespace TROVA_NET
