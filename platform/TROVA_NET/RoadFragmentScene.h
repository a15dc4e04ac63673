#pragma once

#include <QString>

namespace TROVA_NET {

// A fragment scene of the scene library, placed in a fragment folder (0:
// the root) at orderIndex among the scenes there.
struct RoadFragmentScene
{
    qint64 id = 0;
    QString name;
    qint64 folderId = 0;
    int orderIndex = 0;
};

inline bool operator==(const RoadFragmentScene &a, const RoadFragmentScene &b)
{
    return a.id == b.id && a.name == b.name && a.folderId == b.folderId && a.orderIndex == b.orderIndex;
}

} // namespace TROVA_NET
