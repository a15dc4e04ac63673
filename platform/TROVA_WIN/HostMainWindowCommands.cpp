/*
 * Enters the workbench's commands in a table and answers requests through it:
 * trovaAutoWorkspaceCommand passes the key and payload to the table and returns the answer map.
 * registerCommands has to run before the first request, and calls the registration method of each
 * other command group. The file commands wrap the window's loading and saving, which return an
 * error text that is empty on success, and turn that text into a failed answer.
 */
#include "HostMainWindow.h"

#include "TrovaAutoHostProtocol.h"

#include <QFileInfo>

using namespace TrovaAutoHostProtocol;

namespace {

QVariantMap pathData(const char *key, const QString &path)
{
    return {{QLatin1String(key), path}};
}

} // namespace

void HostMainWindow::registerCommands()
{
    // The handlers capture the window and receive the payload at each call, so nothing from one
    // request is kept for the next by the table entry.
    mCommands.add(Command::FileOpenNet, [this](const QVariantMap &p) { return openNetCommand(p); });
    mCommands.add(Command::FileNewNet, [this](const QVariantMap &p) { return newNetCommand(p); });
    mCommands.add(Command::FileSaveNet, [this](const QVariantMap &p) { return saveNetCommand(p); });
    mCommands.add(Command::FileSaveNetAs, [this](const QVariantMap &p) { return saveNetAsCommand(p); });
    mCommands.add(Command::SceneSignalShowNetwork,
                  [this](const QVariantMap &) { return signalProjectionCommand(true); });
    mCommands.add(Command::SceneSignalRestoreAuto,
                  [this](const QVariantMap &) { return signalProjectionCommand(false); });
    registerRunCommands();
    registerEgoCommands();
    registerLibraryCommands();
    registerDraftCommands();
    registerValidationCommands();
    registerRouteCommands();
    registerPedestrianRouteCommands();
    registerSceneElementCommands();
    registerTrajectoryCommands();
    registerHistoryCommands();
    registerSettingsCommands();
    registerSceneControlCommands();
}

QVariantMap HostMainWindow::trovaAutoWorkspaceCommand(QString key, QVariantMap payload)
{
    return mCommands.run(key, payload);
}

// Opens the payload's "path", or asks the user for a network file.
QVariantMap HostMainWindow::openNetCommand(const QVariantMap &payload)
{
    // A missing key converts to an empty string, so no path and an empty path both lead to the
    // dialog.
    QString path = payload.value(QLatin1String(Payload::Path)).toString();
    if (path.isEmpty()) {
        path = askOpenPath();
        if (path.isEmpty())
            return fail(QStringLiteral("已取消打开路网。"));
        // Emitted only for a file picked in the dialog, and before loading, so it is sent even
        // when the load then fails.
        emit signalAutoOpenNetFileSelected();
    }
    const QString error = loadNetwork(path);
    if (!error.isEmpty())
        return fail(error);
    // The message names the requested file, while the data gives the path the network itself holds
    // after loading.
    return HostCommandTable::answer(true, QStringLiteral("路网已打开：%1").arg(QFileInfo(path).fileName()),
                                    pathData(AnswerData::ProjectPath, mNet.filePath()), true);
}

// A blank network, under a temporary name until it is saved as a project.
QVariantMap HostMainWindow::newNetCommand(const QVariantMap &)
{
    newNetwork();
    return HostCommandTable::answer(true, QStringLiteral("已新建空白路网。"),
                                    pathData(AnswerData::ProjectPath, mNet.filePath()), true);
}

// Saves to the network's own file; a network that has none yet is saved
// like "save as".
QVariantMap HostMainWindow::saveNetCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    // The payload's path counts only in this case; a network with a file of its own is written
    // there whatever the payload says.
    if (hasTemporaryPath())
        return saveNetAsCommand(payload);
    return saveTo(mNet.filePath());
}

// Saves under the payload's "path", or under a name the user chooses.
QVariantMap HostMainWindow::saveNetAsCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    QString path = payload.value(QLatin1String(Payload::Path)).toString();
    if (path.isEmpty()) {
        path = askSavePath();
        // Cancelling the dialog is answered as a failure, before anything is written.
        if (path.isEmpty())
            return fail(QStringLiteral("已取消保存路网。"));
    }
    return saveTo(path);
}

// The common end of both save commands. The path in the answer is read from the network after
// saving, so it has to follow the saveNetwork call.
QVariantMap HostMainWindow::saveTo(const QString &path)
{
    const QString error = saveNetwork(path);
    if (!error.isEmpty())
        return fail(error);
    return HostCommandTable::answer(true, QStringLiteral("路网已保存：%1").arg(QFileInfo(path).fileName()),
                                    historyData(pathData(AnswerData::SavedPath, mNet.filePath())), true);
}

QVariantMap HostMainWindow::signalProjectionCommand(bool networkPlans)
{
    // Only the choice is stored, as one of two words; no open network is needed, and nothing is
    // redrawn by this method.
    mSignalProjection = networkPlans ? QStringLiteral("network") : QStringLiteral("auto");
    return HostCommandTable::answer(true, networkPlans ? QStringLiteral("已显示路网自身的信控配置。")
                                                       : QStringLiteral("已恢复 TROVA DUDA 场景信控配置。"));
}

