#pragma once

#include "TrovaNetGlobal.h"

#include <QString>
#include <QVector>

namespace TROVA_NET {

// What a signal lamp shows. A dark lamp stops nobody.
enum class RoadLampColour : quint8 { Off, Green, Amber, Red };

// The colour's word in files and interfaces: "off", "green", "amber", "red".
TROVA_NET_EXPORT QString lampColourName(RoadLampColour colour);
// The colour of a word; false for a word that names none.
TROVA_NET_EXPORT bool lampColourOf(const QString &name, RoadLampColour *colour);

// A signal controller (a traffic light); its plans are those that name it.
struct RoadSignalController
{
    qint64 id = 0;
    QString name;
};

inline bool operator==(const RoadSignalController &a, const RoadSignalController &b)
{
    return a.id == b.id && a.name == b.name;
}

// A fixed-time signal plan. Its cycle repeats, shifted later by the offset,
// from its start to its end time (seconds from the start of a run); a plan
// of a controller runs where it is the controller's first plan (in id
// order) whose time holds the time of the run, and a plan without one runs
// alone. Each phase gives the colours its signal lamps show over the cycle,
// from its start: its intervals in turn, red after the last one, and a
// cycle shorter than the intervals cuts them. A lamp of no phase in force
// stays dark.
struct RoadSignalPlan
{
    // Runs plans through whole days by default.
    static constexpr qreal AllDay = 86400;

    struct Interval
    {
        RoadLampColour colour = RoadLampColour::Red;
        qreal duration = 0;
    };

    struct Phase
    {
        qint64 id = 0;
        QString name;
        QVector<Interval> colours;
        // In id order.
        QVector<qint64> lampIds;
    };

    // One phase's times in a plan whose phases run one after another: its
    // lamps show green, then amber; then every lamp of the plan shows red
    // for the clearance time.
    struct Turn
    {
        qreal green = 30;
        qreal amber = 3;
        qreal clearance = 2;
    };

    qint64 id = 0;
    QString name;
    qreal offset = 0;
    QVector<Phase> phases;
    // 0: none.
    qint64 controllerId = 0;
    qreal cycle = 0;
    qreal fromTime = 0;
    qreal toTime = AllDay;

    // Gives the phases (one turn each, in their order) the colours that run
    // them one after another, and the cycle their times add up to.
    void runInTurn(const QVector<Turn> &turns);
};

inline bool operator==(const RoadSignalPlan::Interval &a, const RoadSignalPlan::Interval &b)
{
    return a.colour == b.colour && a.duration == b.duration;
}

inline bool operator==(const RoadSignalPlan::Phase &a, const RoadSignalPlan::Phase &b)
{
    return a.id == b.id && a.name == b.name && a.colours == b.colours && a.lampIds == b.lampIds;
}

inline bool operator==(const RoadSignalPlan &a, const RoadSignalPlan &b)
{
    return a.id == b.id && a.name == b.name && a.offset == b.offset && a.phases == b.phases
           && a.controllerId == b.controllerId && a.cycle == b.cycle && a.fromTime == b.fromTime
           && a.toTime == b.toTime;
}

} // namespace TROVA_NET
