#pragma once

#include "TrovaAutoWorkspaceSnapshot.h"

#include <QObject>
#include <QString>

class TrovaAutoNativeCanvasHost;

// The QML-facing controller of the workbench canvas: what the canvas shows
// of the workspace snapshot, and the link to the native canvas host.
class TrovaAutoCanvasController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString canvasState READ canvasState NOTIFY canvasStateChanged)
    Q_PROPERTY(QString snapshotState READ snapshotState NOTIFY snapshotChanged)
    Q_PROPERTY(QString snapshotSummary READ snapshotSummary NOTIFY snapshotChanged)
    Q_PROPERTY(QString snapshotErrorText READ snapshotErrorText NOTIFY snapshotChanged)
    Q_PROPERTY(qlonglong snapshotBatch READ snapshotBatch NOTIFY snapshotChanged)

public:
    explicit TrovaAutoCanvasController(QObject *parent = nullptr);

    QString canvasState() const { return mCanvasState; }
    QString snapshotState() const { return mSnapshotState; }
    QString snapshotSummary() const { return mSnapshotSummary; }
    QString snapshotErrorText() const { return mSnapshotErrorText; }
    qlonglong snapshotBatch() const { return mSnapshotBatch; }

    void setNativeCanvasHost(TrovaAutoNativeCanvasHost *host);
    TrovaAutoNativeCanvasHost *nativeCanvasHost() const { return mNativeHost; }

    // Takes any snapshot in.
    void setWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    // Takes a published snapshot in unless it is older than the last one.
    void applyRefreshedSnapshot(TrovaAutoWorkspaceSnapshot snapshot);
    void beginWorkspaceLoading(const QString &projectPath);
    // Forgets the native host and the cached drawing state at shutdown.
    void clearCanvasCaches();

signals:
    void canvasStateChanged();
    void snapshotChanged();
    void routeCommitRequested();
    void triggerPointRequested(double sceneX, double sceneY);

private:
    void readSnapshotValues(const TrovaAutoWorkspaceSnapshot &snapshot);
    void setCanvasState(const QString &state);

    TrovaAutoNativeCanvasHost *mNativeHost = nullptr;
    QString mCanvasState = QStringLiteral("CanvasDetached");
    QString mSnapshotState = QStringLiteral("NoProject");
    QString mSnapshotSummary;
    QString mSnapshotErrorText;
    qlonglong mSnapshotBatch = 0;
};
