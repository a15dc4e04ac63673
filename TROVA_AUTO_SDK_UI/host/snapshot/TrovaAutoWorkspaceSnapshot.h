#pragma once

#include "TrovaAutoLibrarySlice.h"
#include "TrovaAutoMonitorSlice.h"
#include "TrovaAutoNetworkSlice.h"
#include "TrovaAutoResultSlice.h"
#include "TrovaAutoRunSlice.h"
#include "TrovaAutoSceneSlice.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The read-only picture of the host's state that the workbench works from,
// built by the project session from the host's snapshot maps: what the
// snapshot is (valid, whose, when), and one slice per area of the workbench,
// each read by a field table of its own. Members marked "full" come from the
// full snapshot only: a refresh tick copies them from the last full one. A
// new member is its declaration in its slice, its key in
// TrovaAutoHostProtocol::Snapshot and one row in its slice's table.
struct TrovaAutoWorkspaceSnapshot
{
    bool valid = false;
    bool runtimeRefresh = false;
    QString projectPath;
    QString sourceNetPath; // full
    QString errorText;
    quint64 projectSessionToken = 0;
    qint64 snapshotBatch = 0;
    qint64 snapshotTimestampMs = 0;
    int snapshotRefreshIntervalMs = 0;

    TrovaAutoRunSlice run;
    TrovaAutoNetworkSlice network;
    TrovaAutoLibrarySlice library;
    TrovaAutoSceneSlice scene;
    TrovaAutoMonitorSlice monitor;
    TrovaAutoResultSlice result;

    // Reads every member but valid, errorText and runtimeRefresh from a
    // host snapshot map, by the tables of the snapshot and its slices. A
    // missing key gives the member's default, a value that does not convert
    // its zero; projectPath is replaced only by a non-empty text. Runtime
    // events arrive as a TrovaAutoRuntimeEventItems value in a runtime
    // snapshot (typedRuntimeEvents) and as a list of maps in a full one.
    void readHostMap(const QVariantMap &map, bool typedRuntimeEvents);

    // Takes the members of the full snapshot from `full`: what a runtime
    // snapshot does not carry.
    void copyFullMembersFrom(const TrovaAutoWorkspaceSnapshot &full);

    // The network file the host reports: sourceNetPath, else projectPath.
    QString reportedNetPath() const { return sourceNetPath.isEmpty() ? projectPath : sourceNetPath; }
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoWorkspaceSnapshot> TrovaAutoSnapshotFields::fieldsOf<
    TrovaAutoWorkspaceSnapshot>();

Q_DECLARE_METATYPE(TrovaAutoWorkspaceSnapshot)
