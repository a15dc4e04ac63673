#include "HostFileCommands.h"

#include "HostServerWindow.h"
#include "TrovaAutoHostProtocol.h"

#include <QFileInfo>

using namespace TrovaAutoHostProtocol;

namespace {

QVariantMap pathData(const char *key, const QString &path)
{
    return {{QLatin1String(key), path}};
}

} // namespace

HostFileCommands::HostFileCommands(HostSession &session, HostServerWindow &window)
    : HostCommandArea(session)
    , mWindow(window)
{
}

void HostFileCommands::addTo(HostCommandTable &table)
{
    table.add(Command::FileOpenNet, [this](const QVariantMap &p) { return openNet(p); });
    table.add(Command::FileNewNet, [this](const QVariantMap &) { return newNet(); });
    table.add(Command::FileSaveNet, [this](const QVariantMap &p) { return saveNet(p); });
    table.add(Command::FileSaveNetAs, [this](const QVariantMap &p) { return saveNetAs(p); });
}

// Opens the payload's "path", or asks the user for a network file.
QVariantMap HostFileCommands::openNet(const QVariantMap &payload)
{
    QString path = payload.value(QLatin1String(Payload::Path)).toString();
    if (path.isEmpty()) {
        path = mWindow.chooseNetworkToOpen();
        if (path.isEmpty())
            return fail(QStringLiteral("已取消打开路网。"));
    }
    const QString error = mWindow.loadNetwork(path);
    if (!error.isEmpty())
        return fail(error);
    return answer(true, QStringLiteral("路网已打开：%1").arg(QFileInfo(path).fileName()),
                  pathData(AnswerData::ProjectPath, net().filePath()), true);
}

// A blank network, under a temporary name until it is saved as a project.
QVariantMap HostFileCommands::newNet()
{
    mWindow.newNetwork();
    return answer(true, QStringLiteral("已新建空白路网。"), pathData(AnswerData::ProjectPath, net().filePath()), true);
}

// Saves to the network's own file; a network that has none yet is saved
// like "save as".
QVariantMap HostFileCommands::saveNet(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (mSession.hasTemporaryPath())
        return saveNetAs(payload);
    return saveTo(net().filePath());
}

// Saves under the payload's "path", or under a name the user chooses.
QVariantMap HostFileCommands::saveNetAs(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    QString path = payload.value(QLatin1String(Payload::Path)).toString();
    if (path.isEmpty()) {
        path = mWindow.chooseSavePath();
        if (path.isEmpty())
            return fail(QStringLiteral("已取消保存路网。"));
    }
    return saveTo(path);
}

QVariantMap HostFileCommands::saveTo(const QString &path)
{
    const QString error = mWindow.saveNetwork(path);
    if (!error.isEmpty())
        return fail(error);
    return answer(true, QStringLiteral("路网已保存：%1").arg(QFileInfo(path).fileName()),
                  mSession.historyData(pathData(AnswerData::SavedPath, net().filePath())), true);
}
