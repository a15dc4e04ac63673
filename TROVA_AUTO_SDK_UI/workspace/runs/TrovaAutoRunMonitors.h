#pragma once

#include "TrovaAutoWorkspaceListModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoWorkspacePanels;
struct TrovaAutoWorkspaceSnapshot;

// The monitors of a run: the metric, evaluation-metric, vehicle-metric and
// runtime-event lists, the event filter, the selected event and vehicle,
// the trigger TTC marks and the progress of a continuous scene. Their rows
// are not offered yet: the lists stay empty and the selections refuse.
class TrovaAutoRunMonitors : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoRunMonitors(TrovaAutoWorkspacePanels &panels);

    QAbstractListModel *metricModel() { return &mMetricModel; }
    QAbstractListModel *evaluationMetricModel() { return &mEvaluationMetricModel; }
    QAbstractListModel *vehicleMetricModel() { return &mVehicleMetricModel; }
    QAbstractListModel *runtimeEventModel() { return &mRuntimeEventModel; }
    QString runtimeEventFilter() const { return mRuntimeEventFilter; }
    QVariantMap selectedRuntimeEventDetail() const { return mSelectedRuntimeEventDetail; }
    QString selectedMetricVehicleId() const { return mSelectedMetricVehicleId; }
    QVariantMap selectedVehicleMetricSummary() const { return mSelectedVehicleMetricSummary; }
    QVariantList triggerTtcItems() const { return mTriggerTtcItems; }
    QVariantMap continuousRuntimeData() const { return mContinuousRuntimeData; }

    void setRuntimeEventFilter(const QString &runtimeEventFilter);
    void selectRuntimeEvent(const QString &eventId);
    void selectMetricVehicle(const QString &vehicleId);
    // A right click on a running vehicle opens its row in the vehicle monitor.
    void showRuntimeVehicleMetric(const QString &vehicleId);

    // A snapshot's trigger marks and continuous progress, every time; its
    // monitor rows when a full snapshot, a change of the state word, a run
    // not running or half a second since the last calls for them.
    void takeRuntime(const TrovaAutoWorkspaceSnapshot &snapshot);
    void rebuildIfDue(const TrovaAutoWorkspaceSnapshot &snapshot, bool stateChanged);
    // The lists and selections emptied; the next snapshot rebuilds.
    void resetRunData();
    // The trigger marks and continuous progress gone (a snapshot that
    // could not be read, another project).
    void clearRuntime();
    // A continuous scene's progress as a run command reports it.
    void setContinuousRuntimeData(const QVariantMap &data);
    // At shutdown: everything emptied without signals.
    void clear();

signals:
    void selectedRuntimeEventChanged();
    void selectedVehicleMetricChanged();
    void triggerTtcItemsChanged();
    void continuousRuntimeChanged();
    void runtimeEventFilterChanged();

private:
    void setTriggerTtcItems(const QVariantList &items);

    TrovaAutoWorkspacePanels &mPanels;
    TrovaAutoWorkspaceListModel mMetricModel{this};
    TrovaAutoWorkspaceListModel mEvaluationMetricModel{this};
    TrovaAutoWorkspaceListModel mVehicleMetricModel{this};
    TrovaAutoWorkspaceListModel mRuntimeEventModel{this};
    QString mRuntimeEventFilter = QStringLiteral("collision");
    QVariantMap mSelectedRuntimeEventDetail;
    QString mSelectedMetricVehicleId;
    QVariantMap mSelectedVehicleMetricSummary;
    QVariantList mTriggerTtcItems;
    QVariantMap mContinuousRuntimeData;
    qint64 mLastMetricsRebuildMs = 0;
};
