#pragma once

#include "TrovaAutoRuntimeVehicleItems.h"
#include "TrovaAutoWorkspaceListModel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

class TrovaAutoWorkspaceMessages;

// One point of a vehicle's history.
struct TrovaAutoVehicleMetricSample
{
    double timeSeconds = 0;
    double speed = 0; // km/h
    double acceleration = 0;
    bool hasFrontVehicle = false;
    QString frontVehicleId;
    // Counts the runs of samples behind one and the same front vehicle.
    int frontVehicleSegment = 0;
    double frontVehicleGap = 0;
};

// Every vehicle seen in the run, egos first and the most recently appeared
// first, running or gone, with its latest values and its last 120 samples;
// and the one selected, whose summary draws the charts. Everything is kept
// until the run generation changes.
class TrovaAutoVehicleMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int SampleLimit = 120;

    // A vehicle as its last snapshot reported it.
    struct Entry
    {
        qint64 rawId = 0;
        QString name;
        QString speedText;
        QString accelerationText;
        QString frontVehicleGapText;
        bool hasStatus = false;
        bool isEgo = false;
        bool exited = false;
        TrovaAutoWorkspaceListItem row;
    };

    explicit TrovaAutoVehicleMonitor(TrovaAutoWorkspaceMessages &messages);

    QAbstractListModel *model() { return &mModel; }
    QString selectedId() const { return mSelectedId; }
    QVariantMap selectedSummary() const { return mSelectedSummary; }

    void rebuild(quint64 runGeneration, qint64 simulationTimeMs, const TrovaAutoRuntimeVehicleItems &vehicleItems);
    void select(const QString &vehicleId);
    void reset();
    // At shutdown: everything emptied without signals.
    void clear();

signals:
    void selectedChanged();

private:
    void takeSample(QVector<TrovaAutoVehicleMetricSample> &history, const TrovaAutoVehicleMetricSample &sample);
    void updateSelectedSummary();

    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoWorkspaceListModel mModel{this};
    quint64 mRunGeneration = 0;
    QStringList mFirstSeen;
    // Every vehicle seen in the run; the rows list them all.
    QHash<QString, Entry> mEntries;
    QHash<QString, QVector<TrovaAutoVehicleMetricSample>> mSamples;
    QVector<TrovaAutoWorkspaceListItem> mRows;
    QString mSelectedId;
    QVariantMap mSelectedSummary;
};
