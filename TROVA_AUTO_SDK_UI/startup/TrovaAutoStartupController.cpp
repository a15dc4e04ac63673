#include "TrovaAutoStartupController.h"

#include "TrovaAutoProjectOpenService.h"

#include <QFileInfo>
#include <QTimer>

TrovaAutoStartupController::TrovaAutoStartupController(QObject *parent)
    : QObject(parent)
{
}

void TrovaAutoStartupController::setProjectService(TrovaAutoProjectOpenService *service)
{
    mProjectService = service;
}

void TrovaAutoStartupController::openStartupArguments(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i).trimmed();
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        const QFileInfo file(argument);
        const QString suffix = file.suffix().toLower();
        QTimer::singleShot(0, this, [this, file, suffix] { openCommandLineProject(file, suffix); });
        return;
    }
}

void TrovaAutoStartupController::openCommandLineProject(const QFileInfo &file, const QString &suffix)
{
    if (suffix != QLatin1String("trova")) {
        const QString shown = file.suffix().isEmpty() ? QStringLiteral("无扩展名") : file.suffix();
        showOpenFailure(QStringLiteral("命令行项目格式未接入：%1；当前只支持 .trova。").arg(shown));
        return;
    }
    if (!file.exists() || !file.isFile()) {
        showOpenFailure(QStringLiteral("命令行项目文件不存在：%1").arg(file.absoluteFilePath()));
        return;
    }
    beginProjectOpening(file.absoluteFilePath(), QStringLiteral("正在打开命令行项目"));
}

void TrovaAutoStartupController::beginProjectOpening(const QString &path, const QString &statusText)
{
    if (mBusy)
        return;
    setErrorText(QString());
    setStartupState(QStringLiteral("ProjectOpening"));
    setStatusText(statusText);
    setBusy(true);
    QTimer::singleShot(80, this, [this, path] { finishProjectOpening(path); });
}

void TrovaAutoStartupController::finishProjectOpening(const QString &path)
{
    if (!mProjectService) {
        setBusy(false);
        setStartupState(QStringLiteral("StartupHome"));
        showOpenFailure(QStringLiteral("项目打开服务未初始化，无法进入工作台。"));
        return;
    }
    const TrovaAutoProjectOpenResult result = mProjectService->openProject(path);
    setBusy(false);
    if (!result.ok) {
        setStartupState(QStringLiteral("StartupHome"));
        showOpenFailure(result.errorText);
        return;
    }
    setErrorText(QString());
    const QString name = QFileInfo(result.projectPath).completeBaseName();
    setStatusText(name.endsWith(QStringLiteral("路网")) ? QStringLiteral("%1打开成功").arg(name)
                                                        : QStringLiteral("%1路网打开成功").arg(name));
    setStartupState(QStringLiteral("WorkspaceReady"));
    emit projectOpened(result.projectPath);
}

void TrovaAutoStartupController::showOpenFailure(const QString &errorText)
{
    setErrorText(errorText);
    setStatusText(QStringLiteral("打开失败，等待用户重新选择入口"));
}

void TrovaAutoStartupController::setBusy(bool busy)
{
    if (mBusy == busy)
        return;
    mBusy = busy;
    emit busyChanged();
}

void TrovaAutoStartupController::setStartupState(const QString &state)
{
    if (mStartupState == state)
        return;
    mStartupState = state;
    emit startupStateChanged();
}

void TrovaAutoStartupController::setErrorText(const QString &text)
{
    if (mErrorText == text)
        return;
    mErrorText = text;
    emit errorTextChanged();
}

void TrovaAutoStartupController::setStatusText(const QString &text)
{
    if (mStatusText == text)
        return;
    mStatusText = text;
    emit statusTextChanged();
}
