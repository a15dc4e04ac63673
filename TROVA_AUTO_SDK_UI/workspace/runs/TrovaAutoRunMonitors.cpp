/*
 * Takes what snapshots and run command answers report about a run and spreads it over the monitor
 * models, the operation log and two change-signalled values. Trigger marks, warnings and
 * continuous progress are taken on each call, while the rows are rebuilt only when rebuildIfDue
 * finds them due. The vehicle and event lists keep their own selections, and their signals are
 * passed on from here. Warnings are remembered per run generation, so repeated reports of one run
 * give one log row for each text.
 */
#include "TrovaAutoRunMonitors.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QDateTime>

// The vehicle and event members are constructed from mMessages, which therefore has to stay
// declared before them.
TrovaAutoRunMonitors::TrovaAutoRunMonitors(TrovaAutoWorkspaceMessages &messages, TrovaAutoWorkspacePanels &panels,
                                           const TrovaAutoWorkspaceConfiguration &configuration)
    : mMessages(messages)
    , mPanels(panels)
    , mConfiguration(configuration)
{
    connect(&mVehicles, &TrovaAutoVehicleMonitor::selectedChanged, this,
            &TrovaAutoRunMonitors::selectedVehicleMetricChanged);
    connect(&mEvents, &TrovaAutoRuntimeEventList::selectedChanged, this,
            &TrovaAutoRunMonitors::selectedRuntimeEventChanged);
    connect(&mEvents, &TrovaAutoRuntimeEventList::filterChanged, this,
            &TrovaAutoRunMonitors::runtimeEventFilterChanged);
}

void TrovaAutoRunMonitors::showRuntimeVehicleMetric(const QString &vehicleId)
{
    // Without an id neither the panel nor the current selection changes.
    if (vehicleId.isEmpty())
        return;
    mPanels.showMonitor(QStringLiteral("vehicles"));
    selectMetricVehicle(vehicleId);
}

void TrovaAutoRunMonitors::takeRuntime(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    setContinuousRuntimeData(snapshot.run.continuousRuntime);
    setTriggerTtcItems(snapshot.monitor.triggerTtcItems);
    reportTriggerRuntimeWarnings(snapshot.run.runtimeWarnings, snapshot.run.runGeneration);
}

void TrovaAutoRunMonitors::takeRunWarnings(const QVariantMap &data, quint64 runGeneration)
{
    using TrovaAutoProtocolKeys::key;
    // An answer without the warnings key gives an empty list: nothing is logged, but a new run
    // generation still starts a fresh record.
    reportTriggerRuntimeWarnings(data.value(key(TrovaAutoHostProtocol::Snapshot::RuntimeWarnings)).toList(),
                                 runGeneration);
}

void TrovaAutoRunMonitors::takeRunProgress(const QVariantMap &data)
{
    using TrovaAutoProtocolKeys::key;
    // The key is looked up rather than its value, to tell an absent one from an empty one: absent
    // leaves the last progress standing, empty clears it.
    const auto continuous = data.constFind(key(TrovaAutoHostProtocol::Snapshot::ContinuousRuntime));
    if (continuous != data.cend())
        setContinuousRuntimeData(continuous->toMap());
}

// A run going steadily rebuilds at most every 500 ms of snapshot time: the
// rows and charts cost a walk over every vehicle seen in the run.
void TrovaAutoRunMonitors::rebuildIfDue(const TrovaAutoWorkspaceSnapshot &snapshot, bool stateChanged,
                                        const TrovaAutoRunMetricRows::Context &context)
{
    // A snapshot without a timestamp is measured by the system clock instead.
    const qint64 now =
        snapshot.snapshotTimestampMs >= 1 ? snapshot.snapshotTimestampMs : QDateTime::currentMSecsSinceEpoch();
    // The time limit holds back only runtime refreshes of a run that is going and not paused. With
    // the last rebuild at 10000, a snapshot at 10499 is skipped and one at 10500 is taken. A last
    // rebuild of 0 means none since the start or the last reset.
    const bool due = !snapshot.runtimeRefresh || stateChanged || !snapshot.run.simulationRunning
                     || snapshot.run.simulationPaused || mLastMetricsRebuildMs < 1 || now - mLastMetricsRebuildMs > 499;
    if (!due)
        return;
    // Noted before the monitoring check below, so the limit also holds for the metric rows when
    // monitoring is switched off.
    mLastMetricsRebuildMs = now;
    // Rows that keep their ids are refreshed in place: the tiles and the
    // table's rows are not made anew every half second.
    mMetricModel.setItems(TrovaAutoRunMetricRows::build(snapshot, context, mTriggerCount));
    mEvaluationMetricModel.setItems(TrovaAutoRunMetricRows::evaluationCountRows(snapshot));
    // The metric and count rows above are shown either way; only the vehicle and event lists
    // depend on this setting.
    if (!mConfiguration.runtimeMonitoringEnabled())
        return;
    mVehicles.rebuild(snapshot.run.runGeneration, snapshot.run.simulationTimeMs, snapshot.monitor.vehicleItems);
    mEvents.rebuild(snapshot.projectSessionToken, snapshot.run.runGeneration, snapshot.monitor.runtimeEventItems,
                    false);
}

void TrovaAutoRunMonitors::showTriggerCount(int count)
{
    // Works on a copy of the rows and hands it back to the model. A count that arrives after the
    // rows were emptied finds no trigger row and is dropped.
    QVector<TrovaAutoWorkspaceListItem> rows = mMetricModel.items();
    if (TrovaAutoRunMetricRows::setTriggerCount(rows, count))
        mMetricModel.setItems(rows);
}

void TrovaAutoRunMonitors::reportTriggerRuntimeWarnings(const QVariantList &warnings, quint64 runGeneration)
{
    // With generations 5, 0, 5 the record of reported texts is kept; a following 6 empties it, and
    // the same text is logged again for the new run.
    if (runGeneration != 0 && runGeneration != mWarningRunGeneration) {
        mWarningRunGeneration = runGeneration;
        mReportedWarnings.clear();
    }
    for (const QVariant &value : warnings) {
        const QString warning = value.toString().trimmed();
        // The trimmed text is what is remembered, so reports that differ only in outer whitespace
        // count as one.
        if (warning.isEmpty() || mReportedWarnings.contains(warning))
            continue;
        mReportedWarnings.insert(warning);
        mMessages.appendOperationLog(QStringLiteral("触发器运行警告"), QStringLiteral("simulation"),
                                     QStringLiteral("警告"), warning, QStringLiteral("warning"));
    }
}

void TrovaAutoRunMonitors::resetRunData()
{
    // Zero makes the next rebuildIfDue run whatever its timestamp. The reported warnings are kept,
    // so a reset within one run generation does not log them twice.
    mLastMetricsRebuildMs = 0;
    mMetricModel.resetItems({});
    mEvaluationMetricModel.resetItems({});
    mVehicles.reset();
    mEvents.reset();
}

void TrovaAutoRunMonitors::clearRuntime()
{
    setTriggerTtcItems({});
    setContinuousRuntimeData({});
}

void TrovaAutoRunMonitors::clear()
{
    // Emptied directly, because the setters would emit their change signals.
    mTriggerTtcItems.clear();
    mContinuousRuntimeData.clear();
    mMetricModel.resetItems({});
    mEvaluationMetricModel.resetItems({});
    mVehicles.clear();
    mEvents.clear();
}

void TrovaAutoRunMonitors::setTriggerTtcItems(const QVariantList &items)
{
    // Snapshots bring these marks each time, mostly to be compared here; without the comparison,
    // listeners would be notified even when nothing changed.
    if (mTriggerTtcItems == items)
        return;
    mTriggerTtcItems = items;
    emit triggerTtcItemsChanged();
}

void TrovaAutoRunMonitors::setContinuousRuntimeData(const QVariantMap &data)
{
    // Compared by content, so a new map with equal entries emits nothing.
    if (mContinuousRuntimeData == data)
        return;
    mContinuousRuntimeData = data;
    emit continuousRuntimeChanged();
}
