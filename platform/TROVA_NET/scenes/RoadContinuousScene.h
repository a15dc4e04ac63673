#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// One fragment scene a continuous scene runs: the fragment, the revision of
// its content the segment was set up against (0: none noted), and the ego
// vehicle's route driven through it (0: none chosen yet).
struct RoadContinuousSegment
{
    // A segment of the fragment alone, so that a list of fragment ids reads
    // as a list of segments.
    RoadContinuousSegment(qint64 fragmentSceneId = 0, qint64 fragmentRevision = 0, qint64 executiveRoutingId = 0)
        : fragmentSceneId(fragmentSceneId)
        , fragmentRevision(fragmentRevision)
        , executiveRoutingId(executiveRoutingId)
    {
    }

    qint64 fragmentSceneId = 0;
    qint64 fragmentRevision = 0;
    qint64 executiveRoutingId = 0;
};

inline bool operator==(const RoadContinuousSegment &a, const RoadContinuousSegment &b)
{
    return a.fragmentSceneId == b.fragmentSceneId && a.fragmentRevision == b.fragmentRevision
           && a.executiveRoutingId == b.executiveRoutingId;
}

// A continuous scene: fragment scenes run in turn (a fragment may come more
// than once), loopCount times or without end. It is placed like a fragment
// scene, in a continuous folder (0: the root).
struct RoadContinuousScene
{
    qint64 id = 0;
    QString name;
    qint64 folderId = 0;
    int orderIndex = 0;
    bool infiniteLoop = false;
    int loopCount = 1;
    QVector<RoadContinuousSegment> segments;

    // Whether the other runs the same, whatever its name and place.
    bool runsAs(const RoadContinuousScene &other) const
    {
        return infiniteLoop == other.infiniteLoop && loopCount == other.loopCount && segments == other.segments;
    }
    bool runsFragment(qint64 fragmentSceneId) const
    {
        for (const RoadContinuousSegment &segment : segments) {
            if (segment.fragmentSceneId == fragmentSceneId)
                return true;
        }
        return false;
    }
};

inline bool operator==(const RoadContinuousScene &a, const RoadContinuousScene &b)
{
    return a.id == b.id && a.name == b.name && a.folderId == b.folderId && a.orderIndex == b.orderIndex
           && a.infiniteLoop == b.infiniteLoop && a.loopCount == b.loopCount && a.segments == b.segments;
}

} // namespace TROVA_NET
