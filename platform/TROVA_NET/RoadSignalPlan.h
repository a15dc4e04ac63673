#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A fixed-time signal plan: its phases run in order and the cycle repeats.
// During a phase its signal lamps show green, then amber; then every lamp of
// the plan shows red for the clearance time before the next phase. A lamp
// shows red whenever its phase is not running. Times in seconds; the
// offset shifts the whole cycle later.
struct RoadSignalPlan
{
    struct Phase
    {
        qint64 id = 0;
        QString name;
        qreal green = 30;
        qreal amber = 3;
        qreal clearance = 2;
        // In id order.
        QVector<qint64> lampIds;
    };

    qint64 id = 0;
    QString name;
    qreal offset = 0;
    QVector<Phase> phases;
};

inline bool operator==(const RoadSignalPlan::Phase &a, const RoadSignalPlan::Phase &b)
{
    return a.id == b.id && a.name == b.name && a.green == b.green && a.amber == b.amber && a.clearance == b.clearance
           && a.lampIds == b.lampIds;
}

inline bool operator==(const RoadSignalPlan &a, const RoadSignalPlan &b)
{
    return a.id == b.id && a.name == b.name && a.offset == b.offset && a.phases == b.phases;
}

} // namespace TROVA_NET
