#include "TrovaAutoVehicleMonitor.h"

#include "TrovaAutoLogger.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QSet>

#include <cmath>

namespace {

using Entry = TrovaAutoVehicleMonitor::Entry;

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

void logPassage(quint64 runGeneration, qint64 timeMs, const QString &id, const char *state)
{
    if (!TrovaAutoLogger::isEnabled() || TrovaAutoLogger::minimumLevel() > TrovaAutoLogLevel::Debug)
        return;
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

QString statusText(bool exited)
{
    return exited ? QStringLiteral("已驶出") : QStringLiteral("运行中");
}

// The entry and this snapshot's sample of one vehicle.
Entry entryOf(const QString &id, const TrovaAutoRuntimeVehicle &vehicle, TrovaAutoVehicleMetricSample &sample)
{
    sample.speed = vehicle.speed * 3.6;
    sample.acceleration = vehicle.acceleration;
    sample.hasFrontVehicle = vehicle.hasFrontVehicle;
    sample.frontVehicleId = vehicle.frontVehicleId();
    sample.frontVehicleGap = sample.hasFrontVehicle ? vehicle.frontVehicleGap : 0;

    Entry entry;
    entry.rawId = vehicle.rawId;
    entry.name = vehicle.displayName();
    if (entry.name.isEmpty())
        entry.name = QStringLiteral("车辆 #%1").arg(entry.rawId);
    entry.speedText = QStringLiteral("%1 km/h").arg(fixed2(sample.speed));
    entry.accelerationText = QStringLiteral("%1 m/s^2").arg(fixed2(sample.acceleration));
    entry.frontVehicleGapText = sample.hasFrontVehicle ? QStringLiteral("%1 m").arg(fixed2(sample.frontVehicleGap))
                                                       : QStringLiteral("暂无前车");
    entry.hasStatus = vehicle.hasStatus;
    entry.isEgo = vehicle.role == QLatin1String("ego") || vehicle.external;

    TrovaAutoWorkspaceListItem &row = entry.row;
    row.id = id;
    row.name = QStringLiteral("ID %1").arg(entry.rawId);
    row.type = entry.isEgo ? QStringLiteral("主车") : QStringLiteral("背景车");
    row.status = statusText(false);
    row.summary = QStringLiteral("速度 %1；加速度 %2").arg(entry.speedText, entry.accelerationText);
    row.warningLevel = entry.hasStatus ? QStringLiteral("info") : QStringLiteral("warning");
    return entry;
}

QVariantMap summaryOf(const QString &id, const Entry &entry)
{
    return {
        {QStringLiteral("hasData"), true},
        {QStringLiteral("id"), id},
        {QStringLiteral("rawId"), entry.rawId},
        {QStringLiteral("name"), entry.name},
        {QStringLiteral("speedText"), entry.speedText},
        {QStringLiteral("accelerationText"), entry.accelerationText},
        {QStringLiteral("frontVehicleGapText"), entry.frontVehicleGapText},
        {QStringLiteral("hasStatus"), entry.hasStatus},
        {QStringLiteral("isEgo"), entry.isEgo},
        {QStringLiteral("exited"), entry.exited},
    };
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
                                      const TrovaAutoRuntimeVehicleItems &vehicleItems)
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
    for (const TrovaAutoRuntimeVehicle &vehicle : vehicleItems) {
        const QString id = vehicle.id();
        if (id.isEmpty())
            continue;
        present.insert(id);
        auto entry = mEntries.find(id);
        if (entry == mEntries.end()) {
            mFirstSeen.append(id);
            logPassage(runGeneration, simulationTimeMs, id, "entered");
            entry = mEntries.insert(id, Entry());
        }
        TrovaAutoVehicleMetricSample sample;
        sample.timeSeconds = timeSeconds;
        *entry = entryOf(id, vehicle, sample);
        takeSample(mSamples[id], sample);
    }
    for (const QString &id : qAsConst(mFirstSeen)) {
        Entry &entry = mEntries[id];
        if (entry.exited || present.contains(id))
            continue;
        entry.exited = true;
        entry.row.status = statusText(true);
        logPassage(runGeneration, simulationTimeMs, id, "exited");
    }

    QVector<TrovaAutoWorkspaceListItem> egos;
    QVector<TrovaAutoWorkspaceListItem> background;
    background.reserve(mFirstSeen.size());
    for (auto id = mFirstSeen.crbegin(); id != mFirstSeen.crend(); ++id) {
        const Entry &entry = mEntries[*id];
        (entry.isEgo ? egos : background).append(entry.row);
    }
    mRows = egos + background;
    mModel.setItems(mRows);
    if (!mEntries.contains(mSelectedId))
        mSelectedId = mRows.isEmpty() ? QString() : mRows.first().id;
    updateSelectedSummary();
}

void TrovaAutoVehicleMonitor::takeSample(QVector<TrovaAutoVehicleMetricSample> &history,
                                         const TrovaAutoVehicleMetricSample &sample)
{
    if (!history.isEmpty() && sameTime(sample.timeSeconds, history.last().timeSeconds))
        return;
    history.append(sample);
    if (history.size() > 1) {
        const TrovaAutoVehicleMetricSample &last = history.at(history.size() - 2);
        TrovaAutoVehicleMetricSample &added = history.last();
        added.frontVehicleSegment = last.frontVehicleSegment;
        if (added.hasFrontVehicle && (!last.hasFrontVehicle || last.frontVehicleId != added.frontVehicleId))
            ++added.frontVehicleSegment;
    }
    while (history.size() > SampleLimit)
        history.removeFirst();
}

void TrovaAutoVehicleMonitor::select(const QString &vehicleId)
{
    if (vehicleId == mSelectedId)
        return;
    if (!vehicleId.isEmpty() && !mEntries.contains(vehicleId)) {
        qWarning("TROVA DUDA vehicle metric selection not found: %s", qUtf8Printable(vehicleId));
        mMessages.setUserMessage(QStringLiteral("未找到所选车辆指标，详情保持当前选择。"), QStringLiteral("warning"));
        return;
    }
    mSelectedId = vehicleId;
    updateSelectedSummary();
}

void TrovaAutoVehicleMonitor::updateSelectedSummary()
{
    const auto entry = mSelectedId.isEmpty() ? mEntries.cend() : mEntries.constFind(mSelectedId);
    QVariantMap summary;
    if (entry != mEntries.cend()) {
        summary = summaryOf(mSelectedId, *entry);
        summary.insert(QStringLiteral("series"), seriesOf(mSamples.value(mSelectedId)));
    } else {
        summary = {{QStringLiteral("hasData"), false},
                   {QStringLiteral("name"), QStringLiteral("暂无单车数据")},
                   {QStringLiteral("statusText"), QStringLiteral("等待运行快照车辆状态")}};
    }
    if (summary == mSelectedSummary)
        return;
    mSelectedSummary = summary;
    emit selectedChanged();
}

void TrovaAutoVehicleMonitor::reset()
{
    mRows.clear();
    mModel.resetItems(mRows);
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
    mSamples.clear();
    mFirstSeen.clear();
    mEntries.clear();
    mSelectedId.clear();
    mSelectedSummary.clear();
    mModel.resetItems({});
}
