// The demo catalog of the start page: the demo rows, opening, restoring and
// resetting a demo.

#include "TrovaAutoStartupController.h"

#include "TrovaAutoDemoCatalog.h"
#include "TrovaAutoDemoFileNames.h"
#include "TrovaAutoDemoFiles.h"
#include "TrovaAutoDemoIntegrity.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectRowKeys.h"

#include <QDir>
#include <QFileInfo>

namespace Key = TrovaAutoProjectRowKeys;

namespace {

// Shared by openDemoProject() and restoreDemoBeforeOpen(), so an unknown id gives the same message
// on both ways in.
const QString kNoSuchDemo = QStringLiteral("范例项目清单中不存在所选项目，已拒绝打开。");

void logCatalog(TrovaAutoLogLevel level, const QString &text)
{
    TrovaAutoLogger::log(level, QStringLiteral("project.catalog"), text);
}

// Matches the id exactly, letter case included; the first match wins and null means the id is
// unknown. The pointer aims into the catalog's own entry list, so use it at once and do not store
// it.
const TrovaAutoDemoCatalogEntry *findDemoEntry(const QString &demoId)
{
    for (const TrovaAutoDemoCatalogEntry &entry : demoCatalog().entries) {
        if (entry.id == demoId)
            return &entry;
    }
    return nullptr;
}

// A folder's path with '/' separators and a closing '/'.
QString folderPrefix(const QString &path)
{
    // The closing '/' keeps a sibling folder from passing a prefix test: "C:/Demos/" starts
    // "C:/Demos/a.trova" but not "C:/DemosOld/a.trova".
    return QDir::fromNativeSeparators(path) + QLatin1Char('/');
}

} // namespace

// Keeps the list free of duplicates that differ only in case: "A.trova" is dropped when "a.trova"
// is there, and the first spelling stays.
void TrovaAutoStartupController::appendDemoFileName(const QString &name)
{
    if (!mDemoFileNames.contains(name, Qt::CaseInsensitive))
        mDemoFileNames.append(name);
}

// The managed and retired names are read after synchronize() and also when it failed.
// loadProjectIndex() filters by the retired names, so this has to run before the index is loaded
// for a newly retired demo to disappear from it.
bool TrovaAutoStartupController::synchronizeDemos(QString *errorMessage)
{
    const bool synchronized = mDemoSync.synchronize(demoCatalog(), demoDirectoryPath(), errorMessage);
    for (const QString &name : mDemoSync.managedFileNames())
        appendDemoFileName(name);
    mRetiredDemoFileNames = mDemoSync.retiredFileNames();
    return synchronized;
}

// Rebuilds the rows from nothing. The ready flag goes up only after the catalog has been read and
// synchronized; on an error the rows stay empty and the message goes to both the catalog text and
// the error text. It does not emit projectCatalogChanged itself, so the caller has to.
void TrovaAutoStartupController::reloadDemoCatalog()
{
    mDemoProjects.clear();
    mDemoCatalogReady = false;
    // Assigning the fixed list first discards names from an earlier load; the catalog's names and
    // then the synchronized ones are added to it. The catalog's names are added before the error
    // check, so they are known even when the load fails.
    mDemoFileNames = demoNetworkFileNames;
    const TrovaAutoDemoCatalog &catalog = demoCatalog();
    for (const TrovaAutoDemoCatalogEntry &entry : catalog.entries)
        appendDemoFileName(entry.fileName);
    QString message = catalog.errorText;
    // A catalog that already carries an error is not synchronized, because the && stops there.
    // Either way, message ends up holding the one reason to show.
    if (message.isEmpty() && !synchronizeDemos(&message))
        qWarning("TROVA DUDA demo synchronization failed: %s", qUtf8Printable(message));
    if (!message.isEmpty()) {
        mDemoCatalogText = message;
        setErrorText(message);
        logCatalog(TrovaAutoLogLevel::Error, message);
        return;
    }

    mDemoCatalogReady = true;
    const QDir directory(demoDirectoryPath());
    const QString absolutePrefix = folderPrefix(directory.absolutePath());
    const QString canonicalPrefix = folderPrefix(directory.canonicalPath());
    bool anyAvailable = false;
    for (const TrovaAutoDemoCatalogEntry &entry : catalog.entries) {
        const QFileInfo file(directory.filePath(entry.fileName));
        // cleanPath() folds "..", so the prefix test sees where an entry really points:
        // "C:/Demos/../x.trova" becomes "C:/x.trova" and falls outside "C:/Demos/".
        const QString path = QDir::fromNativeSeparators(QDir::cleanPath(file.absoluteFilePath()));
        // canonicalFilePath() is empty for a file that does not exist, so a missing demo is judged
        // by its absolute path alone. It then counts as inside and is listed as unavailable, not
        // logged as escaping.
        const bool exists = file.exists();
        // A link that leads out of the demo directory is no demo.
        const bool inside = path.startsWith(absolutePrefix, Qt::CaseInsensitive)
                            && (!exists
                                || QDir::fromNativeSeparators(file.canonicalFilePath())
                                       .startsWith(canonicalPrefix, Qt::CaseInsensitive));
        bool available = false;
        if (inside) {
            available =
                exists && file.isFile() && file.suffix().compare(QLatin1String("trova"), Qt::CaseInsensitive) == 0;
        } else {
            qWarning("TROVA DUDA demo file escapes package: %s", qUtf8Printable(entry.fileName));
            logCatalog(TrovaAutoLogLevel::Error,
                       QStringLiteral("范例文件路径越出发布目录，已拒绝：%1").arg(entry.fileName));
        }
        anyAvailable = anyAvailable || available;
        // The content is compared with the packaged resource only for an available file; a missing
        // demo is never shown as modified.
        const bool modified = available && !demoContentEquals(file.absoluteFilePath(), demoResourcePath(entry));
        // A row is added for unavailable entries too, so the page can show them with the
        // missing-resource badge.
        mDemoProjects.append(QVariantMap{{Key::Id, entry.id},
                                         {Key::Title, entry.title},
                                         {Key::FragmentSceneCount, entry.fragmentSceneCount},
                                         {Key::Badge, available ? QStringLiteral("范例") : QStringLiteral("资源缺失")},
                                         {Key::Path, file.absoluteFilePath()},
                                         {Key::Available, available},
                                         {Key::Modified, modified},
                                         {Key::OpenedText, QStringLiteral("最近未打开")}});
    }
    // One available demo is enough to clear the text. The other two cases tell a catalog whose
    // files are missing from a catalog with no entries.
    if (anyAvailable)
        mDemoCatalogText.clear();
    else if (!catalog.entries.isEmpty())
        mDemoCatalogText = QStringLiteral("范例项目资源未完整部署，入口保持禁用。");
    else
        mDemoCatalogText = QStringLiteral("当前版本没有范例项目。");
    qInfo("TROVA DUDA demo catalog loaded: %s entries %d available %d", qUtf8Printable(directory.path()),
          int(mDemoProjects.size()), int(anyAvailable));
    logCatalog(
        TrovaAutoLogLevel::Info,
        QStringLiteral("范例项目清单加载完成：条目=%1；可用=%2").arg(mDemoProjects.size()).arg(anyAvailable ? 1 : 0));
}

// The argument is compared with the row's id, not its title. A request while busy is ignored
// without a message.
void TrovaAutoStartupController::openDemoProject(const QString &projectName)
{
    if (mBusy)
        return;
    for (const QVariant &value : qAsConst(mDemoProjects)) {
        const QVariantMap row = value.toMap();
        if (row.value(Key::Id).toString() != projectName)
            continue;
        const QString path = QFileInfo(row.value(Key::Path).toString()).absoluteFilePath();
        // Looked up on disk at the moment of the request, since the file may have been deleted
        // after the rows were built.
        if (!QFileInfo(path).isFile()) {
            QString message;
            if (!restoreDemoBeforeOpen(projectName, &message)) {
                setErrorText(message);
                setStatusText(OpenFailedStatus);
                return;
            }
            // The row is a copy, so its title stays usable even if the refresh rebuilds
            // mDemoProjects, and the return below leaves the loop before its iterator is used
            // again.
            refreshProjectCatalogs();
        }
        beginProjectOpening(path, row.value(Key::Title).toString(), QStringLiteral("正在打开范例项目"));
        return;
    }
    refuseOpen(kNoSuchDemo, OpenFailedStatus);
}

// An unknown id is ignored silently. The refresh comes only after a successful restore, because
// the rows still hold the availability and modified values worked out before it.
void TrovaAutoStartupController::resetDemoProject(const QString &demoId)
{
    const TrovaAutoDemoCatalogEntry *entry = findDemoEntry(demoId);
    if (!entry)
        return;
    const QString message = restoreDemoFromResources(demoDirectoryPath(), *entry);
    if (!message.isEmpty()) {
        setErrorText(message);
        logCatalog(TrovaAutoLogLevel::Warning, QStringLiteral("重置范例路网失败：%1").arg(entry->fileName));
        return;
    }
    setErrorText(QString());
    logCatalog(TrovaAutoLogLevel::Info, QStringLiteral("范例路网已重置为随包原件：%1").arg(entry->fileName));
    refreshProjectCatalogs();
}

// Does not check whether the file is still there: openDemoProject() calls it only after finding no
// file at the path. The caller's message is written only on failure, and a null pointer is
// accepted.
bool TrovaAutoStartupController::restoreDemoBeforeOpen(const QString &demoId, QString *errorMessage)
{
    const TrovaAutoDemoCatalogEntry *entry = findDemoEntry(demoId);
    if (!entry) {
        if (errorMessage)
            *errorMessage = kNoSuchDemo;
        return false;
    }
    const QString message = restoreDemoFromResources(demoDirectoryPath(), *entry);
    if (!message.isEmpty()) {
        if (errorMessage)
            *errorMessage = message;
        logCatalog(TrovaAutoLogLevel::Warning, QStringLiteral("范例路网无法恢复，已拒绝打开：%1").arg(entry->fileName));
        return false;
    }
    qInfo("TROVA DUDA demo restored before open: %s", qUtf8Printable(entry->fileName));
    logCatalog(TrovaAutoLogLevel::Info,
               QStringLiteral("范例路网已被删除，打开前从程序资源重新解压：%1").arg(entry->fileName));
    return true;
}

// When the path belongs to no demo, errorText is left untouched, so a caller can tell "not a demo"
// from a restore that failed with a reason.
bool TrovaAutoStartupController::restoreDemoForPath(const QString &path, QString *errorText)
{
    const TrovaAutoDemoCatalogEntry *entry = findDemoEntryForPath(demoDirectoryPath(), path);
    return entry && restoreDemoBeforeOpen(entry->id, errorText);
}
