#include "HostMainWindow.h"

#include <QFileInfo>

namespace {

QVariantMap pathData(const char *key, const QString &path)
{
    return {{QString::fromLatin1(key), path}};
}

} // namespace

void HostMainWindow::registerCommands()
{
    mCommands.add(QStringLiteral("file.openNet"), [this](const QVariantMap &p) { return openNetCommand(p); });
    mCommands.add(QStringLiteral("file.newNet"), [this](const QVariantMap &p) { return newNetCommand(p); });
    mCommands.add(QStringLiteral("file.saveNet"), [this](const QVariantMap &p) { return saveNetCommand(p); });
    mCommands.add(QStringLiteral("file.saveNetAs"), [this](const QVariantMap &p) { return saveNetAsCommand(p); });
    mCommands.add(QStringLiteral("sim.stop"), [this](const QVariantMap &p) { return simStopCommand(p); });
    mCommands.add(QStringLiteral("scene.signal.showNetwork"),
                  [this](const QVariantMap &) { return signalProjectionCommand(true); });
    mCommands.add(QStringLiteral("scene.signal.restoreAuto"),
                  [this](const QVariantMap &) { return signalProjectionCommand(false); });
    mCommands.add(QStringLiteral("manualDrive.neutralize"),
                  [this](const QVariantMap &p) { return neutralizeManualDriveCommand(p); });
}

QVariantMap HostMainWindow::trovaAutoWorkspaceCommand(QString key, QVariantMap payload)
{
    return mCommands.run(key, payload);
}

// Opens the payload's "path", or asks the user for a network file.
QVariantMap HostMainWindow::openNetCommand(const QVariantMap &payload)
{
    QString path = payload.value(QStringLiteral("path")).toString();
    if (path.isEmpty()) {
        path = askOpenPath();
        if (path.isEmpty())
            return HostCommandTable::answer(false, QStringLiteral("已取消打开路网。"));
        emit signalAutoOpenNetFileSelected();
    }
    const QString error = loadNetwork(path);
    if (!error.isEmpty())
        return HostCommandTable::answer(false, error);
    return HostCommandTable::answer(true, QStringLiteral("路网已打开：%1").arg(QFileInfo(path).fileName()),
                                    pathData("projectPath", mNet.filePath()), true);
}

// A blank network, under a temporary name until it is saved as a project.
QVariantMap HostMainWindow::newNetCommand(const QVariantMap &)
{
    newNetwork();
    return HostCommandTable::answer(true, QStringLiteral("已新建空白路网。"),
                                    pathData("projectPath", mNet.filePath()), true);
}

// Saves to the network's own file; a network that has none yet is saved
// like "save as".
QVariantMap HostMainWindow::saveNetCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return HostCommandTable::answer(false, QStringLiteral("当前没有打开的路网。"));
    if (hasTemporaryPath())
        return saveNetAsCommand(payload);
    return saveTo(mNet.filePath());
}

// Saves under the payload's "path", or under a name the user chooses.
QVariantMap HostMainWindow::saveNetAsCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return HostCommandTable::answer(false, QStringLiteral("当前没有打开的路网。"));
    QString path = payload.value(QStringLiteral("path")).toString();
    if (path.isEmpty()) {
        path = askSavePath();
        if (path.isEmpty())
            return HostCommandTable::answer(false, QStringLiteral("已取消保存路网。"));
    }
    return saveTo(path);
}

QVariantMap HostMainWindow::saveTo(const QString &path)
{
    const QString error = saveNetwork(path);
    if (!error.isEmpty())
        return HostCommandTable::answer(false, error);
    return HostCommandTable::answer(true, QStringLiteral("路网已保存：%1").arg(QFileInfo(path).fileName()),
                                    pathData("savedPath", mNet.filePath()), true);
}

QVariantMap HostMainWindow::simStopCommand(const QVariantMap &)
{
    const bool wasActive = mSimulationRunning || mSimulationPaused;
    mSimulationRunning = false;
    mSimulationPaused = false;
    return HostCommandTable::answer(true, wasActive ? QStringLiteral("仿真已停止。") : QStringLiteral("当前没有运行的仿真。"),
                                    {}, wasActive);
}

QVariantMap HostMainWindow::signalProjectionCommand(bool networkPlans)
{
    mSignalProjection = networkPlans ? QStringLiteral("network") : QStringLiteral("auto");
    return HostCommandTable::answer(true, networkPlans ? QStringLiteral("已显示路网自身的信控配置。")
                                                       : QStringLiteral("已恢复 TROVA DUDA 场景信控配置。"));
}

QVariantMap HostMainWindow::neutralizeManualDriveCommand(const QVariantMap &)
{
    // No vehicle is driven by hand in this host.
    return HostCommandTable::answer(true, QStringLiteral("人工驾驶输入已回中。"));
}
