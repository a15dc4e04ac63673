#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A fragment scene's own signal control, which a run of the scene uses in
// place of the network's plans: its signal controllers, their fixed-time
// plans, each plan's phases and the network's signal lamps each phase
// drives. A phase shows its colour intervals in turn from the start of the
// plan's cycle (shifted later by the offset) and red for the rest of the
// cycle. Times in seconds; fromTime and toTime are seconds of the day
// within which the plan runs. Ids are unique within the scene.
struct RoadSceneColourInterval
{
    // "green", "amber", "red" or "off".
    QString colour;
    qreal duration = 0;
};

struct RoadSceneSignalPhase
{
    qint64 id = 0;
    QString name;
    QVector<RoadSceneColourInterval> colours;
    QVector<qint64> lampIds;
};

struct RoadSceneSignalPlan
{
    qint64 id = 0;
    qint64 controllerId = 0;
    QString name;
    qreal cycle = 0;
    qreal offset = 0;
    qreal fromTime = 0;
    qreal toTime = 86400;
    QVector<RoadSceneSignalPhase> phases;
};

struct RoadSceneSignalController
{
    qint64 id = 0;
    QString name;
    // The network's plan it was inherited from; 0 when made in the scene.
    qint64 sourcePlanId = 0;
};

struct RoadSceneSignalControl
{
    QVector<RoadSceneSignalController> controllers;
    QVector<RoadSceneSignalPlan> plans;

    bool isEmpty() const { return controllers.isEmpty() && plans.isEmpty(); }
};

inline bool operator==(const RoadSceneColourInterval &a, const RoadSceneColourInterval &b)
{
    return a.colour == b.colour && a.duration == b.duration;
}

inline bool operator==(const RoadSceneSignalPhase &a, const RoadSceneSignalPhase &b)
{
    return a.id == b.id && a.name == b.name && a.colours == b.colours && a.lampIds == b.lampIds;
}

inline bool operator==(const RoadSceneSignalPlan &a, const RoadSceneSignalPlan &b)
{
    return a.id == b.id && a.controllerId == b.controllerId && a.name == b.name && a.cycle == b.cycle
           && a.offset == b.offset && a.fromTime == b.fromTime && a.toTime == b.toTime && a.phases == b.phases;
}

inline bool operator==(const RoadSceneSignalController &a, const RoadSceneSignalController &b)
{
    return a.id == b.id && a.name == b.name && a.sourcePlanId == b.sourcePlanId;
}

inline bool operator==(const RoadSceneSignalControl &a, const RoadSceneSignalControl &b)
{
    return a.controllers == b.controllers && a.plans == b.plans;
}

inline bool operator!=(const RoadSceneSignalControl &a, const RoadSceneSignalControl &b)
{
    return !(a == b);
}

} // namespace TROVA_NET
