#include "TrovaAutoVehicleMonitor.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QSet>

#include <cmath>

namespace Vehicle = TrovaAutoHostProtocol::VehicleItem;

namespace {

QString key(const char *name)
{
    return QLatin1String(name);
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

void logPassage(quint64 runGeneration, qint64 timeMs, const QString &id, const char *state)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("simulation.vehicle-monitor"),
                         QStringLiteral("runGeneration=%1 timeMs=%2 vehicleId=%3 state=%4")
                             .arg(runGeneration)
                             .arg(timeMs)
                             .arg(id, QLatin1String(state)));
}

// Two sample times are one when they agree to twelve digits, offset by one
// second so that times near zero compare like the others.
bool sameTime(double a, double b)
{
    const double x = a + 1.0;
    const double y = b + 1.0;
    return std::abs(x - y) * 1e12 <= std::min(std::abs(x), std::abs(y));
}

QVariantMap entryOf(const QString &id, const QVariantMap &vehicle)
{
    const qint64 rawId = vehicle.value(key(Vehicle::RawId)).toLongLong();
    const QString name = vehicle.value(key(Vehicle::Name)).toString();
    const bool hasFront = vehicle.value(key(Vehicle::HasFrontVehicle)).toBool();
    return {
        {QStringLiteral("hasData"), true},
        {QStringLiteral("id"), id},
        {QStringLiteral("rawId"), rawId},
        {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("车辆 #%1").arg(rawId) : name},
        {QStringLiteral("speedText"),
         QStringLiteral("%1 km/h").arg(fixed2(vehicle.value(key(Vehicle::Speed)).toDouble() * 3.6))},
        {QStringLiteral("accelerationText"),
         QStringLiteral("%1 m/s^2").arg(fixed2(vehicle.value(key(Vehicle::Acceleration)).toDouble()))},
        {QStringLiteral("frontVehicleGapText"),
         hasFront ? QStringLiteral("%1 m").arg(fixed2(vehicle.value(key(Vehicle::FrontVehicleGap)).toDouble()))
                  : QStringLiteral("暂无前车")},
        {QStringLiteral("hasStatus"), vehicle.value(key(Vehicle::HasStatus)).toBool()},
        {QStringLiteral("isEgo"), vehicle.value(key(Vehicle::Role)).toString() == QLatin1String("ego")
                                      || vehicle.value(key(Vehicle::External)).toBool()},
        {QStringLiteral("exited"), false},
    };
}

TrovaAutoWorkspaceListItem rowOf(const QVariantMap &entry)
{
    TrovaAutoWorkspaceListItem row;
    row.id = entry.value(QStringLiteral("id")).toString();
    row.name = QStringLiteral("ID %1").arg(entry.value(QStringLiteral("rawId")).toLongLong());
    row.type = entry.value(QStringLiteral("isEgo")).toBool() ? QStringLiteral("主车") : QStringLiteral("背景车");
    row.status = entry.value(QStringLiteral("exited")).toBool() ? QStringLiteral("已驶出") : QStringLiteral("运行中");
    row.summary = QStringLiteral("速度 %1；加速度 %2")
                      .arg(entry.value(QStringLiteral("speedText")).toString(),
                           entry.value(QStringLiteral("accelerationText")).toString());
    row.warningLevel =
        entry.value(QStringLiteral("hasStatus")).toBool() ? QStringLiteral("info") : QStringLiteral("warning");
    return row;
}

QVariantList seriesOf(const QVector<TrovaAutoVehicleMetricSample> &samples)
{
    QVariantList series;
    series.reserve(samples.size());
    for (const TrovaAutoVehicleMetricSample &sample : samples) {
        QVariantMap point{
            {QStringLiteral("timeSeconds"), sample.timeSeconds},
            {QStringLiteral("speed"), sample.speed},
            {QStringLiteral("acceleration"), sample.acceleration},
            {QStringLiteral("hasFrontVehicle"), sample.hasFrontVehicle},
            {QStringLiteral("frontVehicleId"), sample.frontVehicleId},
            {QStringLiteral("frontVehicleSegment"), sample.frontVehicleSegment},
        };
        if (sample.hasFrontVehicle)
            point.insert(QStringLiteral("frontVehicleGap"), sample.frontVehicleGap);
        series.append(point);
    }
    return series;
}

} // namespace

TrovaAutoVehicleMonitor::TrovaAutoVehicleMonitor(TrovaAutoWorkspaceMessages &messages)
    : mMessages(messages)
{
}

void TrovaAutoVehicleMonitor::rebuild(quint64 runGeneration, qint64 simulationTimeMs,
                                      const QVariantList &vehicleItems)
{
    if (runGeneration != mRunGeneration) {
        mSamples.clear();
        mFirstSeen.clear();
        mEntries.clear();
        mRunGeneration = runGeneration;
    }
    const double timeSeconds = simulationTimeMs / 1000.0;
    QSet<QString> present;
    present.reserve(vehicleItems.size());
    for (const QVariant &value : vehicleItems) {
        const QVariantMap vehicle = value.toMap();
        const QString id = vehicle.value(key(Vehicle::Id)).toString();
        if (id.isEmpty())
            continue;
        present.insert(id);
        if (!mEntries.contains(id)) {
            mFirstSeen.append(id);
            logPassage(runGeneration, simulationTimeMs, id, "entered");
        }
        takeSample(id, vehicle, timeSeconds);
        mEntries.insert(id, entryOf(id, vehicle));
    }
    for (const QString &id : qAsConst(mFirstSeen)) {
        auto entry = mEntries.find(id);
        if (present.contains(id) || entry == mEntries.end() || entry->value(QStringLiteral("exited")).toBool())
            continue;
        entry->insert(QStringLiteral("exited"), true);
        logPassage(runGeneration, simulationTimeMs, id, "exited");
    }

    QVector<TrovaAutoWorkspaceListItem> egos;
    QVector<TrovaAutoWorkspaceListItem> background;
    QHash<QString, QVariantMap> source;
    source.reserve(mEntries.size());
    for (auto id = mFirstSeen.crbegin(); id != mFirstSeen.crend(); ++id) {
        const auto entry = mEntries.constFind(*id);
        if (entry == mEntries.cend())
            continue;
        (entry->value(QStringLiteral("isEgo")).toBool() ? egos : background).append(rowOf(*entry));
        source.insert(*id, *entry);
    }
    mRows = egos + background;
    mSummarySource = source;
    mModel.setItems(mRows);
    if (!mSummarySource.contains(mSelectedId))
        mSelectedId = mRows.isEmpty() ? QString() : mRows.first().id;
    updateSelectedSummary();
}

void TrovaAutoVehicleMonitor::takeSample(const QString &id, const QVariantMap &vehicle, double timeSeconds)
{
    QVector<TrovaAutoVehicleMetricSample> &history = mSamples[id];
    if (!history.isEmpty() && sameTime(timeSeconds, history.last().timeSeconds))
        return;
    TrovaAutoVehicleMetricSample sample;
    sample.timeSeconds = timeSeconds;
    sample.speed = vehicle.value(key(Vehicle::Speed)).toDouble() * 3.6;
    sample.acceleration = vehicle.value(key(Vehicle::Acceleration)).toDouble();
    sample.hasFrontVehicle = vehicle.value(key(Vehicle::HasFrontVehicle)).toBool();
    sample.frontVehicleId = vehicle.value(key(Vehicle::FrontVehicleId)).toString();
    sample.frontVehicleGap = sample.hasFrontVehicle ? vehicle.value(key(Vehicle::FrontVehicleGap)).toDouble() : 0;
    if (!history.isEmpty()) {
        const TrovaAutoVehicleMetricSample &last = history.last();
        sample.frontVehicleSegment = last.frontVehicleSegment;
        if (sample.hasFrontVehicle && (!last.hasFrontVehicle || last.frontVehicleId != sample.frontVehicleId))
            ++sample.frontVehicleSegment;
    }
    history.append(sample);
    while (history.size() > SampleLimit)
        history.removeFirst();
}

void TrovaAutoVehicleMonitor::select(const QString &vehicleId)
{
    if (vehicleId == mSelectedId)
        return;
    if (!vehicleId.isEmpty() && !mSummarySource.contains(vehicleId)) {
        qWarning("TROVA DUDA vehicle metric selection not found: %s", qUtf8Printable(vehicleId));
        mMessages.setUserMessage(QStringLiteral("未找到所选车辆指标，详情保持当前选择。"), QStringLiteral("warning"));
        return;
    }
    mSelectedId = vehicleId;
    updateSelectedSummary();
}

void TrovaAutoVehicleMonitor::updateSelectedSummary()
{
    QVariantMap summary = mSelectedId.isEmpty() ? QVariantMap() : mSummarySource.value(mSelectedId);
    if (!summary.isEmpty())
        summary.insert(QStringLiteral("series"), seriesOf(mSamples.value(mSelectedId)));
    else
        summary = {{QStringLiteral("hasData"), false},
                   {QStringLiteral("name"), QStringLiteral("暂无单车数据")},
                   {QStringLiteral("statusText"), QStringLiteral("等待运行快照车辆状态")}};
    if (summary == mSelectedSummary)
        return;
    mSelectedSummary = summary;
    emit selectedChanged();
}

void TrovaAutoVehicleMonitor::reset()
{
    mRows.clear();
    mModel.resetItems(mRows);
    mSummarySource.clear();
    mSamples.clear();
    mFirstSeen.clear();
    mEntries.clear();
    mRunGeneration = 0;
    if (!mSelectedId.isEmpty() || !mSelectedSummary.isEmpty()) {
        mSelectedId.clear();
        mSelectedSummary.clear();
        emit selectedChanged();
    }
}

void TrovaAutoVehicleMonitor::clear()
{
    mRows.clear();
    mSummarySource.clear();
    mSamples.clear();
    mFirstSeen.clear();
    mEntries.clear();
    mSelectedId.clear();
    mSelectedSummary.clear();
    mModel.resetItems({});
}
