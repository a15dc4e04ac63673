#pragma once

#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace TROVA_NET {

// A user's vehicle under test: its body, its limits and the TCP address of
// the controller program that drives it in a live run. Kept with the
// network; ids are above 0 (the simulator's own vehicles have ids below 0).
struct TROVA_NET_EXPORT RoadExternalEgo
{
    Q_DECLARE_TR_FUNCTIONS(RoadExternalEgo)

public:
    static constexpr int MinimumIntervalMs = 100;
    static constexpr int MaximumIntervalMs = 60000;

    qint64 id = 0;
    QString name;
    double lengthMeters = 4.8;
    double widthMeters = 2.0;
    double heightMeters = 1.6;
    double maxSpeedKmh = 120;
    double maxAcceleration = 3.0;
    // A magnitude, never negative.
    double maxDeceleration = 6.0;
    QString remoteHost = QStringLiteral("127.0.0.1");
    int remotePort = 0;
    int controlTimeoutMs = 1000;
    int reconnectIntervalMs = 2000;

    // Whether every value is usable: a name, sizes and limits above 0 and
    // finite, an address, a port of 1 to 65535 and intervals of 100 to
    // 60000 ms. The first fault goes to `error`.
    bool check(QString *error = nullptr) const;
};

TROVA_NET_EXPORT bool operator==(const RoadExternalEgo &a, const RoadExternalEgo &b);
inline bool operator!=(const RoadExternalEgo &a, const RoadExternalEgo &b)
{
    return !(a == b);
}

} // namespace TROVA_NET
