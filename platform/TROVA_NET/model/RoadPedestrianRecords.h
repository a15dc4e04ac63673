#pragma once

#include <QColor>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector>

#include <tuple>

namespace TROVA_NET {

// The pedestrian network's records: plain values, in metres, m/s and
// seconds, points in the scene's frame like the roads'.

// A level of the pedestrian network; regions lie on one, stairs join two.
struct RoadPedestrianLayer
{
    qint64 id = 0;
    QString name;
    qreal height = 0;
    bool visible = true;
    bool locked = false;
};

enum class RoadPedestrianRegionKind { Rectangle, Ellipse, Triangle, Polygon, FanShape, Crosswalk, Sidewalk, Stair };

// A lamp at one end of a crosswalk, for the pedestrians who cross in its
// direction: green while the green time of its signal phase runs, red
// otherwise; without a phase it stays dark and holds nobody.
struct RoadCrosswalkLamp
{
    qint64 id = 0;
    QString name;
    // For those who walk from the crosswalk's start to its end; else the
    // other way.
    bool positive = true;
    qint64 phaseId = 0;
    // The signal controller whose phases it may follow; 0 for any.
    qint64 controllerId = 0;
};

// A fan: part of a ring around its region's first point. Angles in degrees,
// counter-clockwise from the x axis as the scene shows it.
struct RoadPedestrianFan
{
    qreal innerRadius = 0;
    qreal outerRadius = 10;
    qreal startAngle = 0;
    qreal sweepAngle = 90;
};

// A stair from its region's layer to another, between its two points.
struct RoadPedestrianStair
{
    // As StairType: 0 escalator, 1 staircase, 2 conveyer.
    int type = 1;
    qint64 endLayerId = 0;
    qreal transmissionSpeed = 0.5;
    qreal headroom = 2.5;
    qreal startConnectionLength = 1;
    qreal endConnectionLength = 1;
};

// An area pedestrians walk in, or keep out of when it is an obstacle. Its
// points: two opposite corners of a rectangle or of an ellipse's bounding
// rectangle, a triangle's three corners, a polygon's corners, a fan's
// center, the start and end of a crosswalk or a stair, the center line of a
// sidewalk. Crosswalks, sidewalks and stairs are `width` wide.
struct RoadPedestrianRegion
{
    qint64 id = 0;
    QString name;
    RoadPedestrianRegionKind kind = RoadPedestrianRegionKind::Polygon;
    qint64 layerId = 0;
    QColor color = QColor(0xb0, 0xc4, 0xde);
    qreal elevation = 0;
    // The factor on the desired speed of the pedestrians inside it.
    qreal speedFactor = 1;
    bool evaluation = false;
    bool obstacle = false;
    bool boarding = false;
    bool alighting = false;
    QVector<QPointF> points;
    qreal width = 0;
    // Crosswalks: the factor on the speed of those still on it at red, and
    // its lamps (at most one each way).
    qreal redLightSpeedFactor = 1.5;
    QVector<RoadCrosswalkLamp> lamps;
    RoadPedestrianFan fan;
    RoadPedestrianStair stair;
};

// A way pedestrians walk: from its first point to its last through the ones
// between, each reached within its radius. Point ids are unique among all
// paths' points.
struct RoadPedestrianPath
{
    struct Point
    {
        qint64 id = 0;
        QPointF position;
        qreal radius = 0.5;
    };

    qint64 id = 0;
    QString name;
    // A local path leads through one area only.
    bool local = false;
    QVector<Point> points;
    // The start and end points (RoadPedestrianNode) it joins, at its first
    // and last point; 0 for a path whose ends are its own.
    qint64 startNodeId = 0;
    qint64 endNodeId = 0;
};

// One time interval of a start or decision point's settings; the intervals
// of a list follow each other from a run's start.
struct RoadPedestrianGeneration
{
    // Seconds.
    int duration = 0;
    // Pedestrians set off from the start point, evenly over the interval.
    int count = 0;
    qint64 compositionId = 0;
};

struct RoadPedestrianDistribution
{
    // Seconds.
    int duration = 0;
    // The share of each path (by its id), in proportion to their sum.
    QMap<int, int> pathRatios;
};

enum class RoadPedestrianNodeKind { Start, End, Decision };

// A point of the scene on its own that paths start or end at, or where
// pedestrians choose their way (a decision point). A start point sets off
// pedestrians by its generation intervals onto the paths its distributions
// share them out to (the paths that start at it, equally, without any). A
// decision point's distributions are kept under integer keys.
struct RoadPedestrianNode
{
    qint64 id = 0;
    RoadPedestrianNodeKind kind = RoadPedestrianNodeKind::Start;
    QPointF position;
    qreal radius = 0.5;
    QVector<RoadPedestrianGeneration> generations;
    QVector<RoadPedestrianDistribution> distributions;
    QMap<int, QVector<RoadPedestrianDistribution>> decisions;
};

// A kind of pedestrian: size, desired speed (m/s) and weight (kg), each
// drawn from a normal distribution of that mean and standard deviation.
struct RoadPedestrianType
{
    qint64 id = 0;
    qint64 templateCode = 1;
    QString name;
    qreal radius = 0.25;
    qreal radiusDeviation = 0.02;
    qreal desiredSpeed = 1.3;
    qreal desiredSpeedDeviation = 0.15;
    qreal weight = 70;
    qreal weightDeviation = 10;
};

// A mix of pedestrian types, each with its share in proportion to their sum.
struct RoadPedestrianComposition
{
    struct Share
    {
        qint64 typeId = 0;
        qreal share = 1;
    };

    qint64 id = 0;
    QString name;
    // In type id order.
    QVector<Share> shares;
};

// Pedestrians of a composition that set off from the start of a path,
// spread evenly over a time window of a run (seconds from its start).
struct RoadPedestrianFlow
{
    // A footway carries a few thousand an hour.
    static constexpr qreal MaximumPedestriansPerHour = 100000;

    qint64 id = 0;
    QString name;
    qint64 pathId = 0;
    qint64 compositionId = 0;
    qreal pedestriansPerHour = 0;
    qreal startTime = 0;
    qreal endTime = 3600;
};

// The pedestrian heat maps: recording window and interval (s), switches, the
// visualisation and the colour scales from a value to its colour.
struct RoadPedestrianHeatmapSettings
{
    qint64 startRecordTime = 1;
    qint64 endRecordTime = 3600;
    qint64 dataIntervalTime = 300;
    bool enableHeatmap = false;
    bool enableGlobalHeatmap = false;
    bool useLatestAggregation = true;
    int visualizationType = 0;
    bool autoColors = true;
    QMap<qreal, QColor> trafficColors;
    QMap<qreal, QColor> densityColors;
    QMap<qreal, QColor> speedColors;
};

// The evaluation of pedestrian regions: recording window and interval (s),
// and what it records.
struct RoadPedestrianEvaluationSettings
{
    qint64 startRecordTime = 1;
    qint64 endRecordTime = 3600;
    qint64 dataIntervalTime = 300;
    bool globalEvaluation = false;
    bool recordFlow = false;
    bool recordDensity = false;
    bool recordSpeed = false;
};

// Records compare member by member.
inline auto fieldsOf(const RoadPedestrianLayer &l)
{
    return std::tie(l.id, l.name, l.height, l.visible, l.locked);
}
inline auto fieldsOf(const RoadCrosswalkLamp &l)
{
    return std::tie(l.id, l.name, l.positive, l.phaseId, l.controllerId);
}
inline auto fieldsOf(const RoadPedestrianFan &f)
{
    return std::tie(f.innerRadius, f.outerRadius, f.startAngle, f.sweepAngle);
}
inline auto fieldsOf(const RoadPedestrianStair &s)
{
    return std::tie(s.type, s.endLayerId, s.transmissionSpeed, s.headroom, s.startConnectionLength,
                    s.endConnectionLength);
}
inline auto fieldsOf(const RoadPedestrianRegion &r)
{
    return std::tie(r.id, r.name, r.kind, r.layerId, r.color, r.elevation, r.speedFactor, r.evaluation, r.obstacle,
                    r.boarding, r.alighting, r.points, r.width, r.redLightSpeedFactor, r.lamps, r.fan, r.stair);
}
inline auto fieldsOf(const RoadPedestrianPath::Point &p)
{
    return std::tie(p.id, p.position, p.radius);
}
inline auto fieldsOf(const RoadPedestrianPath &p)
{
    return std::tie(p.id, p.name, p.local, p.points, p.startNodeId, p.endNodeId);
}
inline auto fieldsOf(const RoadPedestrianGeneration &g)
{
    return std::tie(g.duration, g.count, g.compositionId);
}
inline auto fieldsOf(const RoadPedestrianDistribution &d)
{
    return std::tie(d.duration, d.pathRatios);
}
inline auto fieldsOf(const RoadPedestrianNode &n)
{
    return std::tie(n.id, n.kind, n.position, n.radius, n.generations, n.distributions, n.decisions);
}
inline auto fieldsOf(const RoadPedestrianType &t)
{
    return std::tie(t.id, t.templateCode, t.name, t.radius, t.radiusDeviation, t.desiredSpeed, t.desiredSpeedDeviation,
                    t.weight, t.weightDeviation);
}
inline auto fieldsOf(const RoadPedestrianComposition::Share &s)
{
    return std::tie(s.typeId, s.share);
}
inline auto fieldsOf(const RoadPedestrianComposition &c)
{
    return std::tie(c.id, c.name, c.shares);
}
inline auto fieldsOf(const RoadPedestrianFlow &f)
{
    return std::tie(f.id, f.name, f.pathId, f.compositionId, f.pedestriansPerHour, f.startTime, f.endTime);
}
inline auto fieldsOf(const RoadPedestrianHeatmapSettings &h)
{
    return std::tie(h.startRecordTime, h.endRecordTime, h.dataIntervalTime, h.enableHeatmap, h.enableGlobalHeatmap,
                    h.useLatestAggregation, h.visualizationType, h.autoColors, h.trafficColors, h.densityColors,
                    h.speedColors);
}
inline auto fieldsOf(const RoadPedestrianEvaluationSettings &e)
{
    return std::tie(e.startRecordTime, e.endRecordTime, e.dataIntervalTime, e.globalEvaluation, e.recordFlow,
                    e.recordDensity, e.recordSpeed);
}

template<typename Record, typename = decltype(fieldsOf(std::declval<const Record &>()))>
bool operator==(const Record &a, const Record &b)
{
    return fieldsOf(a) == fieldsOf(b);
}

template<typename Record, typename = decltype(fieldsOf(std::declval<const Record &>()))>
bool operator!=(const Record &a, const Record &b)
{
    return !(a == b);
}

} // namespace TROVA_NET
