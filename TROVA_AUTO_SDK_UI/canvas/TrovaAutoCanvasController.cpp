#include "TrovaAutoCanvasController.h"

TrovaAutoCanvasController::TrovaAutoCanvasController(QObject *parent)
    : QObject(parent)
{
}

void TrovaAutoCanvasController::setNativeCanvasHost(TrovaAutoNativeCanvasHost *host)
{
    if (mNativeHost == host)
        return;
    mNativeHost = host;
    if (!host)
        setCanvasState(QStringLiteral("CanvasDetached"));
}

void TrovaAutoCanvasController::setWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    readSnapshotValues(snapshot);
    emit snapshotChanged();
}

void TrovaAutoCanvasController::applyRefreshedSnapshot(TrovaAutoWorkspaceSnapshot snapshot)
{
    if (snapshot.snapshotBatch > 0 && snapshot.snapshotBatch <= mSnapshotBatch)
        return;
    readSnapshotValues(snapshot);
    emit snapshotChanged();
}

void TrovaAutoCanvasController::beginWorkspaceLoading(const QString &projectPath)
{
    mSnapshotState = QStringLiteral("WorkspaceLoading");
    mSnapshotSummary = QStringLiteral("正在读取工作台摘要：%1").arg(projectPath);
    mSnapshotErrorText.clear();
    mSnapshotBatch = 0;
    emit snapshotChanged();
}

void TrovaAutoCanvasController::clearCanvasCaches()
{
    mNativeHost = nullptr;
}

void TrovaAutoCanvasController::readSnapshotValues(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    mSnapshotBatch = snapshot.snapshotBatch;
    mSnapshotErrorText = snapshot.errorText;
    mSnapshotState = snapshot.valid ? QStringLiteral("WorkspaceReady") : QStringLiteral("WorkspaceUnavailable");
    mSnapshotSummary = snapshot.valid ? QStringLiteral("路段 %1 / 车道 %2 / 连接段 %3 / DUDA 路径 %4")
                                            .arg(snapshot.linkCount)
                                            .arg(snapshot.laneCount)
                                            .arg(snapshot.connectorCount)
                                            .arg(snapshot.singleRoutingCount)
                                      : snapshot.errorText;
    if (snapshot.valid)
        setCanvasState(QStringLiteral("CanvasDisplay"));
}

void TrovaAutoCanvasController::setCanvasState(const QString &state)
{
    if (mCanvasState == state)
        return;
    mCanvasState = state;
    emit canvasStateChanged();
}
