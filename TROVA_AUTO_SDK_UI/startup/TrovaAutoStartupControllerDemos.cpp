// The demo catalog of the start page: the demo rows, opening and resetting
// a demo. This build packages no demo networks, so the catalog is complete
// and has no entries; the demo panel says so.

#include "TrovaAutoStartupController.h"

#include "TrovaAutoDemoFileNames.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectRowKeys.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QDir>
#include <QFileInfo>

namespace Key = TrovaAutoProjectRowKeys;

namespace {

const QString kNoSuchDemo = QStringLiteral("范例项目清单中不存在所选项目，已拒绝打开。");

} // namespace

QString TrovaAutoStartupController::demoDirectoryPath()
{
    return QDir(runtimeDirectory()).filePath(QStringLiteral("Demos"));
}

void TrovaAutoStartupController::reloadDemoCatalog()
{
    mDemoProjects.clear();
    mDemoFileNames = demoNetworkFileNames;
    mDemoCatalogReady = true;
    mDemoCatalogText = QStringLiteral("当前版本没有范例项目。");
    qInfo("TROVA DUDA demo catalog loaded: %s entries %d available %d", qUtf8Printable(demoDirectoryPath()),
          int(mDemoProjects.size()), 0);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("project.catalog"),
                         QStringLiteral("范例项目清单加载完成：条目=%1；可用=0").arg(mDemoProjects.size()));
}

void TrovaAutoStartupController::openDemoProject(const QString &projectName)
{
    if (mBusy)
        return;
    for (const QVariant &value : qAsConst(mDemoProjects)) {
        const QVariantMap row = value.toMap();
        if (row.value(Key::Id).toString() != projectName)
            continue;
        const QString path = QFileInfo(row.value(Key::Path).toString()).absoluteFilePath();
        QString message;
        if (!QFileInfo(path).isFile() && !restoreDemoForPath(path, &message)) {
            refuseOpen(message, QStringLiteral("打开失败，等待用户重新选择入口"));
            return;
        }
        beginProjectOpening(path, row.value(Key::Title).toString(), QStringLiteral("正在打开范例项目"));
        return;
    }
    refuseOpen(kNoSuchDemo, QStringLiteral("打开失败，等待用户重新选择入口"));
}

void TrovaAutoStartupController::resetDemoProject(const QString &demoId)
{
    // Only a catalog entry can be reset, and the catalog has none.
    Q_UNUSED(demoId)
}

bool TrovaAutoStartupController::restoreDemoForPath(const QString &path, QString *errorText)
{
    // No path denotes a catalog entry, so there is nothing to put back; the
    // caller's own text says why the file cannot be opened.
    Q_UNUSED(path)
    Q_UNUSED(errorText)
    return false;
}
