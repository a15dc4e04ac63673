// The scripts' network interface: emissions per link and interval, from a
// headless run of the network.

#include "HostNetInterface.h"

#include <EmissionModel.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

const QString kEmissionSettings = QStringLiteral("corvexEmissions");
const QString kIntervalKey = QStringLiteral("intervalSec");
const QString kPollutantsKey = QStringLiteral("pollutants");
constexpr double kDefaultIntervalSec = 300;
// The shortest interval a run is summed over, seconds.
constexpr double kShortestIntervalSec = 1;

QJsonObject defaultConfig()
{
    return {{kIntervalKey, kDefaultIntervalSec},
            {kPollutantsKey, QJsonArray::fromStringList(TROVA_MODEL::EmissionModel::pollutants())}};
}

// The configuration with `change` over it, or an empty object when `change`
// names a key or value it cannot take.
QJsonObject merged(QJsonObject config, const QJsonObject &change)
{
    for (auto it = change.begin(); it != change.end(); ++it) {
        if (it.key() == kIntervalKey) {
            const double seconds = it.value().toDouble(-1);
            if (!it.value().isDouble() || !std::isfinite(seconds) || seconds < kShortestIntervalSec
                || seconds > 24 * 3600)
                return {};
        } else if (it.key() == kPollutantsKey) {
            if (!it.value().isArray())
                return {};
            const QStringList known = TROVA_MODEL::EmissionModel::pollutants();
            for (const QJsonValue &name : it.value().toArray())
                if (!known.contains(name.toString()))
                    return {};
        } else {
            return {};
        }
        config.insert(it.key(), it.value());
    }
    return config;
}

} // namespace

// The defaults, then what a script set (the defaults alone when a file
// holds what the model does not know).
QJsonObject HostNetInterface::getEmissionsConfig()
{
    if (!network())
        return {};
    const QJsonObject config = merged(defaultConfig(), keptObject(kEmissionSettings));
    return config.isEmpty() ? defaultConfig() : config;
}

// Only "intervalSec" (seconds, 1 to a day) and "pollutants" (names the model
// knows); anything else refuses the whole change.
bool HostNetInterface::updateEmissionsConfig(QJsonObject obj)
{
    if (!network() || merged(defaultConfig(), obj).isEmpty())
        return false;
    QJsonObject kept = keptObject(kEmissionSettings);
    for (auto it = obj.begin(); it != obj.end(); ++it)
        kept.insert(it.key(), it.value());
    keepObject(kEmissionSettings, kept);
    return true;
}

// By pollutant (the one named, or every configured one for an empty name),
// link id: a point per interval, x its start (s), y the grams emitted.
QHash<QString, QHash<long, QVector<QPointF>>> HostNetInterface::getEmissions(QString emType)
{
    QHash<QString, QHash<long, QVector<QPointF>>> result;
    const QJsonObject config = getEmissionsConfig();
    QStringList wanted;
    for (const QJsonValue &name : config.value(kPollutantsKey).toArray())
        wanted.append(name.toString());
    if (!emType.isEmpty())
        wanted = wanted.contains(emType) ? QStringList{emType} : QStringList();
    const TROVA_NET::RoadNet *net = network();
    if (wanted.isEmpty() || !net)
        return result;
    const HostNetRun *run = lastRun(net->runSettings().durationSec);
    if (!run || !run->error.isEmpty())
        return result;
    for (const QString &pollutant : wanted) {
        QHash<long, QVector<QPointF>> &byLink = result[pollutant];
        const QHash<qint64, QVector<double>> sums = run->emissions.value(pollutant);
        for (auto it = sums.begin(); it != sums.end(); ++it) {
            QVector<QPointF> &points = byLink[long(it.key())];
            for (int i = 0; i < it.value().size(); ++i)
                points.append(QPointF(i * run->intervalSec, it.value().at(i)));
        }
    }
    return result;
}

// The interval holding `simuTime` (s): each link with emissions there, at
// the middle of its center line, with the grams of each configured
// pollutant. Empty for a time outside the run.
QJsonObject HostNetInterface::getEmissionsHeatMapData(long simuTime)
{
    const TROVA_NET::RoadNet *net = network();
    if (!net || simuTime < 0)
        return {};
    const HostNetRun *run = lastRun(net->runSettings().durationSec);
    if (!run || !run->error.isEmpty() || simuTime >= run->durationSec)
        return {};
    const int interval = int(simuTime / run->intervalSec);
    const QJsonArray pollutants = getEmissionsConfig().value(kPollutantsKey).toArray();
    QList<qint64> linkIds = run->emissions.value(TROVA_MODEL::EmissionModel::pollutants().first()).keys();
    std::sort(linkIds.begin(), linkIds.end());
    QJsonArray links;
    for (qint64 id : linkIds) {
        const TROVA_NET::RoadLink *link = net->link(id);
        if (!link)
            continue;
        const QVector<QPointF> line = link->centerLine();
        const QPointF middle = (line.first() + line.last()) / 2;
        QJsonObject entry{{"id", double(id)}, {"x", middle.x()}, {"y", middle.y()}};
        for (const QJsonValue &name : pollutants)
            entry.insert(name.toString(), run->emissions.value(name.toString()).value(id).value(interval));
        links.append(entry);
    }
    return {{"time", interval * run->intervalSec}, {kIntervalKey, run->intervalSec}, {"links", links}};
}

const HostNetRun *HostNetInterface::lastRun(double durationSec)
{
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return nullptr;
    const double intervalSec = getEmissionsConfig().value(kIntervalKey).toDouble(kDefaultIntervalSec);
    if (!mRun || mRunStale || mRunInterfaces != interfaces() || mRun->durationSec < durationSec
        || mRun->intervalSec != intervalSec) {
        mRun = std::make_unique<HostNetRun>(HostNetRun::run(*net, durationSec, intervalSec));
        mRunInterfaces = interfaces();
        mRunStale = false;
    }
    return mRun.get();
}
