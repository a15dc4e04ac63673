#pragma once

#include "TrovaAutoNetworkSlice.h"

#include <QObject>
#include <QString>

class TrovaAutoSceneDrafts;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
struct TrovaAutoWorkspaceSnapshot;

// The open project as a whole: which window is in front (the workbench or
// the simulator's own), the summary line of its network and scenes, whether
// the last snapshot could be read, the network slice it brought, and the
// project's folder.
class TrovaAutoWorkspaceProject : public QObject
{
    Q_OBJECT

public:
    TrovaAutoWorkspaceProject(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                              TrovaAutoSceneDrafts &drafts);

    QString activePlatform() const { return mActivePlatform; }
    QString projectSummary() const { return mProjectSummary; }

    void setActivePlatform(const QString &activePlatform);
    void togglePlatform();
    bool openCurrentProjectDirectory();

    // A project taken up (a new host session): its path, the dirty mark
    // gone; true when the path changed. openProject ends it: the project is
    // open under its file name.
    bool switchTo(const QString &projectPath);
    void openProject(const QString &projectPath);
    // The same project under a path the host reports anew (saved under
    // another name); true when the path changed.
    bool followIdentity(const QString &projectPath);
    // Says that the network is open, in the summary, the log and the message.
    void announceOpened(qint64 elapsedMs);

    // The snapshots. An invalid one says why in the summary and, when that
    // is news, in the event log; a full one also forgets the network: true,
    // and the areas forget their lists too.
    bool takeInvalidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    // A valid one: true when it ends a run of invalid ones.
    bool validSnapshotRestores() const;
    void takeNetwork(const TrovaAutoNetworkSlice &network);
    void finishValidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot, bool restored);
    // Until the first valid snapshot of the new project none counts.
    void forgetSnapshot(const QString &reason);

    // The network of the last valid snapshot has roads and lanes to draw
    // vehicle routes on; has walkable areas.
    // A valid snapshot of the project has been taken in.
    bool snapshotApplied() const { return mLastSnapshotValid; }
    bool roadNetworkReady() const;
    bool pedestrianAreasReady() const;
    // The network's bounds are known (obstacles); and it has lanes (lamps).
    bool roadBoundsReady() const { return mLastSnapshotValid && mNetwork.roadBoundsValid; }
    bool laneGeometryReady() const { return roadBoundsReady() && mNetwork.laneCount > 0; }

    // At shutdown.
    void clear();

signals:
    void activePlatformChanged();
    void projectSummaryChanged();
    // The workbench is back in front: the network may have changed.
    void workbenchReturned();
    // The snapshot no longer counts (why, when there is a reason): what
    // was checked against it is void.
    void snapshotForgotten(const QString &reason);

private:
    void setProjectSummary(const QString &summary);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneDrafts &mDrafts;
    QString mActivePlatform = QStringLiteral("AutoActive");
    QString mProjectSummary;
    bool mLastSnapshotValid = false;
    QString mLastSnapshotError;
    TrovaAutoNetworkSlice mNetwork;
};
