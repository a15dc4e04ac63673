#include "TrovaAutoStartupController.h"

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
    const QString failed = QStringLiteral("打开失败，等待用户重新选择入口");
    if (suffix != QLatin1String("trova")) {
        const QString shown = file.suffix().isEmpty() ? QStringLiteral("无扩展名") : file.suffix();
        setErrorText(QStringLiteral("命令行项目格式未接入：%1；当前只支持 .trova。").arg(shown));
        setStatusText(failed);
        return;
    }
    if (!file.exists() || !file.isFile()) {
        setErrorText(QStringLiteral("命令行项目文件不存在：%1").arg(file.absoluteFilePath()));
        setStatusText(failed);
    }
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
