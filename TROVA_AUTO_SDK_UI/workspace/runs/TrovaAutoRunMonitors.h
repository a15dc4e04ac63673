#pragma once

#include "TrovaAutoRunMetricRows.h"
#include "TrovaAutoRuntimeEventList.h"
#include "TrovaAutoVehicleMonitor.h"
#include "TrovaAutoWorkspaceListModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;
struct TrovaAutoWorkspaceSnapshot;

// The monitors of a run: the metric rows, the vehicles with their charts
// (TrovaAutoVehicleMonitor), the collisions (TrovaAutoRuntimeEventList),
// the trigger warnings reported once per run, the trigger TTC marks and the
// progress of a continuous scene.
class TrovaAutoRunMonitors : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRunMonitors(TrovaAutoWorkspaceMessages &messages, TrovaAutoWorkspacePanels &panels,
                         const TrovaAutoWorkspaceConfiguration &configuration);

    QAbstractListModel *metricModel() { return &mMetricModel; }
    QAbstractListModel *evaluationMetricModel() { return &mEvaluationMetricModel; }
    QAbstractListModel *vehicleMetricModel() { return mVehicles.model(); }
    QAbstractListModel *runtimeEventModel() { return mEvents.model(); }
    QString runtimeEventFilter() const { return mEvents.filter(); }
    QVariantMap selectedRuntimeEventDetail() const { return mEvents.selectedDetail(); }
    QString selectedMetricVehicleId() const { return mVehicles.selectedId(); }
    QVariantMap selectedVehicleMetricSummary() const { return mVehicles.selectedSummary(); }
    QVariantList triggerTtcItems() const { return mTriggerTtcItems; }
    QVariantMap continuousRuntimeData() const { return mContinuousRuntimeData; }

    void setRuntimeEventFilter(const QString &runtimeEventFilter) { mEvents.setFilter(runtimeEventFilter); }
    void selectRuntimeEvent(const QString &eventId) { mEvents.select(eventId); }
    void selectMetricVehicle(const QString &vehicleId) { mVehicles.select(vehicleId); }
    // A pick of a running vehicle on the canvas opens its row in the
    // vehicle monitor.
    void showRuntimeVehicleMetric(const QString &vehicleId);

    // A snapshot's trigger marks, warnings and continuous progress, every
    // time; its monitor rows when a full snapshot, a change of the state
    // word, a run not running or half a second of snapshot time since the
    // last rebuild call for them.
    void takeRuntime(const TrovaAutoWorkspaceSnapshot &snapshot);
    void rebuildIfDue(const TrovaAutoWorkspaceSnapshot &snapshot, bool stateChanged,
                      const TrovaAutoRunMetricRows::Context &context);
    // A run command's answer data: the trigger warnings it reports (none
    // when it has no list) of the run generation the run took from it; and
    // the continuous progress, when it has one.
    void takeRunWarnings(const QVariantMap &data, quint64 runGeneration);
    void takeRunProgress(const QVariantMap &data);
    // The lists and selections emptied; the next snapshot rebuilds.
    void resetRunData();
    // The trigger marks and continuous progress gone (a snapshot that
    // could not be read, another project).
    void clearRuntime();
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
    void setContinuousRuntimeData(const QVariantMap &data);
    // Each warning text once per run generation, as an operation-log row;
    // a generation of 0 keeps the run of the last one.
    void reportTriggerRuntimeWarnings(const QVariantList &warnings, quint64 runGeneration);
    // A trigger count finished after its rows were built.
    void showTriggerCount(int count);

    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoWorkspacePanels &mPanels;
    const TrovaAutoWorkspaceConfiguration &mConfiguration;
    TrovaAutoWorkspaceListModel mMetricModel{this};
    TrovaAutoRunMetricRows::TriggerCount mTriggerCount{[this](int count) { showTriggerCount(count); }};
    TrovaAutoWorkspaceListModel mEvaluationMetricModel{this};
    TrovaAutoVehicleMonitor mVehicles{mMessages};
    TrovaAutoRuntimeEventList mEvents{mMessages};
    QVariantList mTriggerTtcItems;
    QVariantMap mContinuousRuntimeData;
    QSet<QString> mReportedWarnings;
    quint64 mWarningRunGeneration = 0;
    qint64 mLastMetricsRebuildMs = 0;
};
