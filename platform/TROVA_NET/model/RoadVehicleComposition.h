#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A mix of vehicle types: each type with its share of the vehicles. The
// shares need not add up to 1; each counts in proportion to their sum.
struct RoadVehicleComposition
{
    struct Share
    {
        qint64 vehicleTypeId = 0;
        qreal share = 1;
    };

    qint64 id = 0;
    QString name;
    // In vehicle-type id order.
    QVector<Share> shares;
};

inline bool operator==(const RoadVehicleComposition::Share &a, const RoadVehicleComposition::Share &b)
{
    return a.vehicleTypeId == b.vehicleTypeId && a.share == b.share;
}

inline bool operator==(const RoadVehicleComposition &a, const RoadVehicleComposition &b)
{
    return a.id == b.id && a.name == b.name && a.shares == b.shares;
}

} // namespace TROVA_NET
