#pragma once

#include "TrovaAutoRuntimeVehicleItems.h"
#include "TrovaAutoVehicleMetricHistory.h"
#include "TrovaAutoWorkspaceLazyListModel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <vector>

class TrovaAutoWorkspaceMessages;

// Every vehicle seen in the run, egos first and the most recently appeared
// first, running or gone, with its latest values and its last 120 samples;
// and the one selected, whose summary draws the charts. Everything is kept
// until the run generation changes. A rebuild keeps each vehicle's values
// as numbers: the texts of a row are made when a view reads it, those of
// the selected vehicle for its summary. The rows stay in place from one
// rebuild to the next: arrivals are inserted at the top of their group, a
// vehicle that becomes or stops being an ego moves, and only the rows whose
// values changed are reported changed.
class TrovaAutoVehicleMonitor : public QObject
{
    Q_OBJECT

public:
    // A vehicle as its last snapshot reported it.
    struct Entry
    {
        QString id;
        qint64 rawId = 0;
        // The name as reported; with `numberedName`, the type's name to which
        // " #" and the raw id are added.
        QString name;
        bool numberedName = false;
        double speed = 0; // km/h
        double acceleration = 0;
        bool hasFrontVehicle = false;
        double frontVehicleGap = 0;
        bool hasStatus = false;
        bool isEgo = false;
        bool exited = false;
        // The group its row is in, which lags isEgo until the rebuild moves it.
        bool listedAsEgo = false;
        // The rebuilds that last saw it and last changed its row, and its
        // place in the snapshot that last saw it.
        quint64 seen = 0;
        quint64 changed = 0;
        int place = -1;
        TrovaAutoVehicleMetricHistory samples;
        // Whether there are samples and the time of the last, kept here so
        // that a refresh at the same time (a paused run) does not reach into
        // thousands of histories scattered over the heap.
        bool sampled = false;
        double lastSampleSeconds = 0;

        QString displayName() const;
        TrovaAutoWorkspaceListItem row() const;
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
    // The entry of the vehicle, made when it is first seen (null for a
    // vehicle without id); `hint` is the entry of the vehicle in its place
    // in the last rebuild, moved by the vehicles that came or went before
    // it (or -1), which is most often this one.
    Entry *entryOf(const TrovaAutoRuntimeVehicle &vehicle, int hint, quint64 runGeneration, qint64 simulationTimeMs);
    // Updates the entry from the vehicle; true when its row reads otherwise.
    static bool takeValues(Entry &entry, const TrovaAutoRuntimeVehicle &vehicle);
    void forgetEntries();
    int rowCount() const { return mEgoRows.size() + mOtherRows.size(); }
    int entryAt(int row) const;
    // Rows for the entries from `known` on, a group at a time.
    void insertArrivals(int known);
    // The entries before `known` whose ego role changed, into their group.
    void moveRegrouped(int known);
    void reportChangedRows(quint64 rebuild);
    // Whether the entry has a sample of that time already.
    static bool sampledAt(const Entry &entry, double timeSeconds);
    static void takeSample(Entry &entry, const TrovaAutoVehicleMetricSample &sample);
    // The number of a front vehicle's id outside the host's frame (-1 for none).
    int frontTextIdOf(const QString &frontVehicleId);
    QVariantList seriesOf(const TrovaAutoVehicleMetricHistory &samples) const;
    void updateSelectedSummary();

    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoWorkspaceLazyListModel mModel{this, [this] { return rowCount(); },
                                           [this](int row) { return mEntries.at(entryAt(row)).row(); }};
    quint64 mRunGeneration = 0;
    quint64 mRebuilds = 0;
    // Every vehicle seen in the run, in the order first seen; found by id,
    // and those of the host's frame by raw id too.
    std::vector<Entry> mEntries;
    QHash<QString, int> mById;
    QHash<qint64, int> mByRawId;
    // The entry of each vehicle of the last rebuild, in the snapshot's order:
    // a frame lists its vehicles in much the same order each time, and
    // going through it in order spares a lookup per vehicle.
    QVector<int> mLastOrder;
    // What the last rebuild read: a paused run's refreshes bring the host's
    // same list at the same time again, which changes nothing.
    TrovaAutoRuntimeVehicleItems mLastItems;
    qint64 mLastTimeMs = -1;
    // The front vehicles' ids outside the host's frame, each kept once.
    QHash<QString, int> mFrontTextIds;
    QVector<QString> mFrontTexts;
    // The entries of each group's rows, in the order first seen: the rows
    // show each group from its end.
    QVector<int> mEgoRows;
    QVector<int> mOtherRows;
    QString mSelectedId;
    QVariantMap mSelectedSummary;
};
