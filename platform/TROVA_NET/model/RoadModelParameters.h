#pragma once

#include "TrovaNetGlobal.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace TROVA_NET {

// The project's behaviour-model parameters: per model ("following",
// "laneChange", "pedestrian", "detour") the values saved for it by
// parameter key, and the motor vehicles' car-following model (0 IDM, 1 OVM,
// 2 Wiedemann74, 3 Wiedemann99). A key never saved has its default; a run
// takes only saved values (the simulation's README says which act), so a
// network whose parameters were never saved runs each vehicle type's own.
struct TROVA_NET_EXPORT RoadModelParameters
{
    QMap<QString, QVariantMap> values;
    int motorModelIndex = 0;

    // Every model's every key with its default value.
    static const QMap<QString, QVariantMap> &defaults();
    static bool knownModel(const QString &modelType);
    // The model's values: its defaults with the saved ones over them.
    QVariantMap effective(const QString &modelType) const;
};

inline bool operator==(const RoadModelParameters &a, const RoadModelParameters &b)
{
    return a.values == b.values && a.motorModelIndex == b.motorModelIndex;
}

inline bool operator!=(const RoadModelParameters &a, const RoadModelParameters &b)
{
    return !(a == b);
}

} // namespace TROVA_NET
