#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoProjectOpenService.h"

#include <QFileInfo>

TrovaAutoWorkspaceController::TrovaAutoWorkspaceController(QObject *parent)
    : QObject(parent)
{
}

void TrovaAutoWorkspaceController::setProjectOpenService(TrovaAutoProjectOpenService *service)
{
    mProjectOpenService = service;
}

void TrovaAutoWorkspaceController::setCanvasController(TrovaAutoCanvasController *canvas)
{
    mCanvasController = canvas;
}

void TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &)
{
    // The scene library and the run state follow the snapshot once the
    // workspace page shows them.
}

void TrovaAutoWorkspaceController::handleProjectSwitched(const QString &projectPath)
{
    const QFileInfo file(projectPath);
    const QString absolutePath = file.absoluteFilePath();
    if (mCurrentProjectPath != absolutePath) {
        mCurrentProjectPath = absolutePath;
        emit currentProjectPathChanged();
    }
    if (mCanvasController)
        mCanvasController->beginWorkspaceLoading(projectPath);
    if (mProjectState != QLatin1String("ProjectOpen")) {
        mProjectState = QStringLiteral("ProjectOpen");
        emit projectStateChanged();
    }
    const QString fileName = QFileInfo(absolutePath).fileName();
    if (mCurrentProjectName != fileName) {
        mCurrentProjectName = fileName;
        emit currentProjectNameChanged();
    }
}

void TrovaAutoWorkspaceController::handleProjectIdentityRefreshed(const QString &projectPath)
{
    const QString absolutePath = QFileInfo(projectPath).absoluteFilePath();
    if (mCurrentProjectPath != absolutePath) {
        mCurrentProjectPath = absolutePath;
        emit currentProjectPathChanged();
    }
    const QString fileName = QFileInfo(absolutePath).fileName();
    if (!fileName.isEmpty() && mCurrentProjectName != fileName) {
        mCurrentProjectName = fileName;
        emit currentProjectNameChanged();
    }
    if (mProjectState != QLatin1String("ProjectOpen")) {
        mProjectState = QStringLiteral("ProjectOpen");
        emit projectStateChanged();
    }
}

void TrovaAutoWorkspaceController::clearProjectState()
{
    if (mCurrentProjectPath.isEmpty())
        return;
    mCurrentProjectPath.clear();
    emit currentProjectPathChanged();
}

void TrovaAutoWorkspaceController::setActivePlatform(const QString &activePlatform)
{
    if (activePlatform != QLatin1String("AutoActive") && activePlatform != QLatin1String("CorvexCompatActive")) {
        qWarning("Invalid TROVA DUDA workspace platform: %s", qUtf8Printable(activePlatform));
        return;
    }
    const bool toCompat = activePlatform == QLatin1String("CorvexCompatActive");
    const bool inSync = !mProjectOpenService || mProjectOpenService->compatibilityWindowActive() == toCompat;
    if (mActivePlatform == activePlatform && inSync)
        return;
    QString error;
    if (mProjectOpenService && !mProjectOpenService->switchPlatform(toCompat, &error)) {
        qWarning("TROVA DUDA platform switch failed: %s",
                 qUtf8Printable(error.isEmpty() ? QStringLiteral("CORVEX 兼容窗口切换失败。") : error));
        return;
    }
    if (!mProjectOpenService && toCompat) {
        qWarning("TROVA DUDA platform switch failed: CORVEX 兼容窗口服务不可用，无法切换。");
        return;
    }
    mActivePlatform = activePlatform;
    emit activePlatformChanged();
    if (!error.isEmpty())
        qWarning("TROVA DUDA returned to the workbench with warnings: %s", qUtf8Printable(error));
}

void TrovaAutoWorkspaceController::togglePlatform()
{
    setActivePlatform(mActivePlatform == QLatin1String("AutoActive") ? QStringLiteral("CorvexCompatActive")
                                                                      : QStringLiteral("AutoActive"));
}
