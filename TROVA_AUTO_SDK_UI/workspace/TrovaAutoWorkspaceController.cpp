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
    const QString absolutePath = QFileInfo(projectPath).absoluteFilePath();
    setCurrentProjectPath(absolutePath);
    if (mCanvasController)
        mCanvasController->beginWorkspaceLoading(projectPath);
    setProjectState(QStringLiteral("ProjectOpen"));
    setCurrentProjectName(QFileInfo(absolutePath).fileName());
}

void TrovaAutoWorkspaceController::handleProjectIdentityRefreshed(const QString &projectPath)
{
    const QString absolutePath = QFileInfo(projectPath).absoluteFilePath();
    setCurrentProjectPath(absolutePath);
    const QString fileName = QFileInfo(absolutePath).fileName();
    if (!fileName.isEmpty())
        setCurrentProjectName(fileName);
    setProjectState(QStringLiteral("ProjectOpen"));
}

void TrovaAutoWorkspaceController::clearProjectState()
{
    setCurrentProjectPath(QString());
}

void TrovaAutoWorkspaceController::setCurrentProjectPath(const QString &path)
{
    if (mCurrentProjectPath == path)
        return;
    mCurrentProjectPath = path;
    emit currentProjectPathChanged();
}

void TrovaAutoWorkspaceController::setCurrentProjectName(const QString &name)
{
    if (mCurrentProjectName == name)
        return;
    mCurrentProjectName = name;
    emit currentProjectNameChanged();
}

void TrovaAutoWorkspaceController::setProjectState(const QString &state)
{
    if (mProjectState == state)
        return;
    mProjectState = state;
    emit projectStateChanged();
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
