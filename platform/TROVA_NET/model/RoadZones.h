#pragma once

#include "TrovaNetGlobal.h"

#include <QString>
#include <QVector>

namespace TROVA_NET {

class RoadLane;
class RoadNet;

// Where a zone lies: a stretch of a link (metres from its start, and
// along it) across a range of its lanes, from laneNumber up to
// toLaneNumber (0 is the rightmost).
struct RoadZoneStretch
{
    qint64 linkId = 0;
    int laneNumber = 0;
    int toLaneNumber = 0;
    qreal location = 0;
    qreal length = 50;
};

inline bool operator==(const RoadZoneStretch &a, const RoadZoneStretch &b)
{
    return a.linkId == b.linkId && a.laneNumber == b.laneNumber && a.toLaneNumber == b.toLaneNumber
           && a.location == b.location && a.length == b.length;
}

// The lanes of a stretch, in lane order: those of its range that its link
// has; none when the network holds no such link.
TROVA_NET_EXPORT QVector<RoadLane *> lanesOf(const RoadNet &net, const RoadZoneStretch &stretch);

// Road works: from the start time for the duration (seconds from the start
// of a run; a duration of 0 lasts the whole run) they close the lanes of
// their stretch over its length, and a speed limit (km/h) holds on every
// lane of the link from the start of the upstream areas before the works
// to the end of the downstream ones after them (lengths in metres).
struct RoadWorkZone
{
    qint64 id = 0;
    QString name;
    RoadZoneStretch stretch;
    qreal speedLimit = 40;
    qint64 startTime = 0;
    qint64 duration = 0;
    qreal upCautionLength = 0;
    qreal upTransitionLength = 0;
    qreal upBufferLength = 0;
    qreal downTransitionLength = 0;
    qreal downTerminationLength = 0;
    QVector<int> logoIndexes;
    // When it was made (ms since the epoch; 0: not known), and whether a
    // reconstruction borrows lanes for it.
    qint64 createTime = 0;
    bool borrowed = false;
};

inline bool operator==(const RoadWorkZone &a, const RoadWorkZone &b)
{
    return a.id == b.id && a.name == b.name && a.stretch == b.stretch && a.speedLimit == b.speedLimit
           && a.startTime == b.startTime && a.duration == b.duration && a.upCautionLength == b.upCautionLength
           && a.upTransitionLength == b.upTransitionLength && a.upBufferLength == b.upBufferLength
           && a.downTransitionLength == b.downTransitionLength && a.downTerminationLength == b.downTerminationLength
           && a.logoIndexes == b.logoIndexes && a.createTime == b.createTime && a.borrowed == b.borrowed;
}

// An accident on a link: during each of its intervals it closes the lanes
// the interval names over the interval's stretch of the link, and the
// interval's speed limit (km/h) holds on every lane of the link over the
// control length before that stretch and along it. The zone's own stretch,
// limit and control length are what it was reported with.
struct RoadAccidentZone
{
    struct Interval
    {
        qint64 id = 0;
        // Seconds from the start of a run; the intervals of a zone do not
        // overlap.
        qint64 startTime = 0;
        qint64 endTime = 600;
        qreal location = 0;
        qreal length = 20;
        qreal speedLimit = 20;
        qreal controlLength = 50;
        // In ascending order, each once.
        QVector<int> laneNumbers;
    };

    qint64 id = 0;
    QString name;
    RoadZoneStretch stretch;
    qreal speedLimit = 20;
    qreal controlLength = 50;
    // In start-time order.
    QVector<Interval> intervals;
    int level = 0;
    bool needStayed = false;
    int needRescue = 0;
    qint64 rescueTime = 0;
    qint64 waitTimeBeforeRescue = 0;
};

inline bool operator==(const RoadAccidentZone::Interval &a, const RoadAccidentZone::Interval &b)
{
    return a.id == b.id && a.startTime == b.startTime && a.endTime == b.endTime && a.location == b.location
           && a.length == b.length && a.speedLimit == b.speedLimit && a.controlLength == b.controlLength
           && a.laneNumbers == b.laneNumbers;
}

inline bool operator==(const RoadAccidentZone &a, const RoadAccidentZone &b)
{
    return a.id == b.id && a.name == b.name && a.stretch == b.stretch && a.speedLimit == b.speedLimit
           && a.controlLength == b.controlLength && a.intervals == b.intervals && a.level == b.level
           && a.needStayed == b.needStayed && a.needRescue == b.needRescue && a.rescueTime == b.rescueTime
           && a.waitTimeBeforeRescue == b.waitTimeBeforeRescue;
}

// A lower speed limit (km/h) on the lanes of its stretch, from the start of
// a run for the duration (seconds; 0 lasts the whole run).
struct RoadLimitedZone
{
    qint64 id = 0;
    QString name;
    RoadZoneStretch stretch;
    qreal speedLimit = 40;
    qint64 duration = 0;
};

inline bool operator==(const RoadLimitedZone &a, const RoadLimitedZone &b)
{
    return a.id == b.id && a.name == b.name && a.stretch == b.stretch && a.speedLimit == b.speedLimit
           && a.duration == b.duration;
}

// A reconstruction: road works that borrow lanes of another link (the
// limited zone marks them), joined to it by a passageway (metres, km/h).
// The geometry values (r, v, phih, ih, da, dn, dc) are kept as given.
struct RoadReconstruction
{
    qint64 id = 0;
    qint64 roadWorkZoneId = 0;
    qint64 limitedZoneId = 0;
    qint64 borrowedLinkId = 0;
    qreal passagewayLength = 0;
    qreal passagewaySpeedLimit = 40;
    int borrowedNum = 0;
    qint64 duration = 0;
    qint64 createTime = 0;
    qreal r = 0;
    qreal v = 0;
    qreal phih = 0;
    qreal ih = 0;
    qreal da = 0;
    qreal dn = 0;
    qreal dc = 0;
};

inline bool operator==(const RoadReconstruction &a, const RoadReconstruction &b)
{
    return a.id == b.id && a.roadWorkZoneId == b.roadWorkZoneId && a.limitedZoneId == b.limitedZoneId
           && a.borrowedLinkId == b.borrowedLinkId && a.passagewayLength == b.passagewayLength
           && a.passagewaySpeedLimit == b.passagewaySpeedLimit && a.borrowedNum == b.borrowedNum
           && a.duration == b.duration && a.createTime == b.createTime && a.r == b.r && a.v == b.v && a.phih == b.phih
           && a.ih == b.ih && a.da == b.da && a.dn == b.dn && a.dc == b.dc;
}

} // namespace TROVA_NET
