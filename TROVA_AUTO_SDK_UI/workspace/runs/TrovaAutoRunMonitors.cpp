#include "TrovaAutoRunMonitors.h"

#include "TrovaAutoWorkspacePanels.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QDateTime>

TrovaAutoRunMonitors::TrovaAutoRunMonitors(TrovaAutoWorkspacePanels &panels)
    : mPanels(panels)
{
}

// No run records monitor rows yet: there is nothing to filter or select.
void TrovaAutoRunMonitors::setRuntimeEventFilter(const QString &) { }
void TrovaAutoRunMonitors::selectRuntimeEvent(const QString &) { }
void TrovaAutoRunMonitors::selectMetricVehicle(const QString &) { }

void TrovaAutoRunMonitors::showRuntimeVehicleMetric(const QString &vehicleId)
{
    if (vehicleId.isEmpty())
        return;
    mPanels.showMonitor(QStringLiteral("vehicles"));
    selectMetricVehicle(vehicleId);
}

void TrovaAutoRunMonitors::takeRuntime(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    setContinuousRuntimeData(snapshot.run.continuousRuntime);
    setTriggerTtcItems(snapshot.monitor.triggerTtcItems);
}

// The rows themselves are built by the runtime monitors, which are not
// offered yet; only when they are due is kept.
void TrovaAutoRunMonitors::rebuildIfDue(const TrovaAutoWorkspaceSnapshot &snapshot, bool stateChanged)
{
    const qint64 now =
        snapshot.snapshotTimestampMs >= 1 ? snapshot.snapshotTimestampMs : QDateTime::currentMSecsSinceEpoch();
    const bool due = !snapshot.runtimeRefresh || stateChanged || !snapshot.run.simulationRunning
                     || snapshot.run.simulationPaused || mLastMetricsRebuildMs < 1 || now - mLastMetricsRebuildMs > 499;
    if (due)
        mLastMetricsRebuildMs = now;
}

void TrovaAutoRunMonitors::resetRunData()
{
    mLastMetricsRebuildMs = 0;
    for (TrovaAutoWorkspaceListModel *model :
         {&mMetricModel, &mEvaluationMetricModel, &mVehicleMetricModel, &mRuntimeEventModel})
        model->resetItems({});
    if (!mSelectedRuntimeEventDetail.isEmpty()) {
        mSelectedRuntimeEventDetail.clear();
        emit selectedRuntimeEventChanged();
    }
    if (!mSelectedMetricVehicleId.isEmpty() || !mSelectedVehicleMetricSummary.isEmpty()) {
        mSelectedMetricVehicleId.clear();
        mSelectedVehicleMetricSummary.clear();
        emit selectedVehicleMetricChanged();
    }
}

void TrovaAutoRunMonitors::clearRuntime()
{
    setTriggerTtcItems({});
    setContinuousRuntimeData({});
}

void TrovaAutoRunMonitors::clear()
{
    mSelectedRuntimeEventDetail.clear();
    mSelectedVehicleMetricSummary.clear();
    mTriggerTtcItems.clear();
    mContinuousRuntimeData.clear();
    for (TrovaAutoWorkspaceListModel *model :
         {&mMetricModel, &mEvaluationMetricModel, &mVehicleMetricModel, &mRuntimeEventModel})
        model->resetItems({});
}

void TrovaAutoRunMonitors::setTriggerTtcItems(const QVariantList &items)
{
    if (mTriggerTtcItems == items)
        return;
    mTriggerTtcItems = items;
    emit triggerTtcItemsChanged();
}

void TrovaAutoRunMonitors::setContinuousRuntimeData(const QVariantMap &data)
{
    if (mContinuousRuntimeData == data)
        return;
    mContinuousRuntimeData = data;
    emit continuousRuntimeChanged();
}
