#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace TROVA_NET {
class RoadNet;
}

// What a headless run of a network leaves for the scripts' turning flows
// and emissions: the same run the window would make with the network's run
// settings (same seed), only as long as asked.
struct HostNetRun
{
    // Why the run could not be made (a network without traffic), or empty.
    QString error;
    double durationSec = 0;
    double intervalSec = 300;
    // By connector id: the times (s) vehicles entered it, one per vehicle.
    QHash<qint64, QVector<double>> connectorEntries;
    // By pollutant (EmissionModel::pollutants()), link id and interval
    // index: the grams emitted. A vehicle on a lane connector counts to the
    // link it came from.
    QHash<QString, QHash<qint64, QVector<double>>> emissions;

    // Runs `net` for `durationSec` seconds, emissions summed over intervals
    // of `intervalSec` seconds.
    static HostNetRun run(const TROVA_NET::RoadNet &net, double durationSec, double intervalSec);
};
