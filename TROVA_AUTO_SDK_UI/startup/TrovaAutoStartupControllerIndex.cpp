// The local project index: Config/projects.json in the workspace directory,
// the start page's memory of the projects opened on this machine.

#include "TrovaAutoStartupController.h"

#include "TrovaAutoAtomicFile.h"
#include "TrovaAutoDemoCatalog.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoPathKind.h"
#include "TrovaAutoProjectRowKeys.h"
#include "TrovaAutoWorkspacePaths.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace Key = TrovaAutoProjectRowKeys;

namespace {

const QString kProjects = QStringLiteral("projects");
// Applied in updateProjectIndex() to the whole recent list, so demo rows in it count towards the
// limit too.
constexpr int kMaximumRows = 50;
// 4 * 1024 * 1024 is 4194304 bytes. It serves both as the size above which the index is refused
// and as the bound of the read.
constexpr qint64 kMaximumIndexBytes = 4 * 1024 * 1024;

// Loading and saving both test for an empty path: loading then acts as if there were no index,
// saving reports an error.
QString indexFilePath()
{
    return joinPath(workspaceFilePath(QStringLiteral("Config")), QStringLiteral("projects.json"));
}

void logCatalog(TrovaAutoLogLevel level, const QString &text)
{
    TrovaAutoLogger::log(level, QStringLiteral("project.catalog"), text);
}

// Only the last suffix counts: "net.TROVA" passes, "net.trova.bak" does not.
bool hasTrovaSuffix(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("trova"), Qt::CaseInsensitive) == 0;
}

// A whole number of at least 1, else 0: a string, a fraction or a negative
// count reads as no count.
int sceneCountOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double count = value.toDouble();
    // The range tests come first because converting a double that does not fit the integer type is
    // undefined. A fraction fails the last test: 2.5 converts to 2, which differs from 2.5, so the
    // result is 0, while 12 is returned as 12.
    if (count < 1 || count > std::numeric_limits<int>::max() || count != double(qint64(count)))
        return 0;
    return int(count);
}

} // namespace

// Reads the list as it stands, so call it after the rows have been changed.
QString TrovaAutoStartupController::emptyRecentCatalogText() const
{
    return mRecentProjects.isEmpty() ? QStringLiteral("尚无真实打开记录，可从本地选择 .trova 项目。") : QString();
}

// A missing, unreadable or malformed index sets its own text, still adds the demo rows and returns
// without touching the file. Only a full load rewrites the index and emits projectCatalogChanged;
// updateProjectIndex() and removeRecentProject(), which reload after a failed save, emit it
// themselves.
void TrovaAutoStartupController::loadProjectIndex()
{
    mRecentProjects.clear();
    const QString path = indexFilePath();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        mRecentCatalogText = QStringLiteral("尚无真实打开记录，可从本地选择 .trova 项目。");
        appendDemoRowsToRecent();
        return;
    }
    QFile file(path);
    // A pipe or a device there would block the start page for good, and no
    // index of 50 rows comes near the size limit.
    const QString kind = nonRegularPathKind(path);
    QString refusal;
    if (!kind.isEmpty())
        refusal = QStringLiteral("它是%1").arg(kind);
    else if (info.size() > kMaximumIndexBytes)
        refusal = QStringLiteral("它大于 %1 字节").arg(kMaximumIndexBytes);
    // The file is opened only when there is no refusal, so the reason is the refusal if there is
    // one and the file's own error otherwise.
    if (!refusal.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = refusal.isEmpty() ? file.errorString() : refusal;
        mRecentCatalogText = QStringLiteral("本机项目索引不可读；成功打开项目后将重建索引。");
        qWarning("TROVA DUDA project index cannot be opened: %s %s", qUtf8Printable(path), qUtf8Printable(reason));
        logCatalog(TrovaAutoLogLevel::Error, QStringLiteral("本机项目索引不可读：%1；%2").arg(path, reason));
        appendDemoRowsToRecent();
        return;
    }
    // The bound holds even if the file grew after its size was checked; text cut off this way
    // fails to parse and is handled as a damaged index.
    const QByteArray bytes = file.read(kMaximumIndexBytes);
    file.close();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The root must be an object with an array under "projects". An empty array is valid and gives
    // no rows.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(kProjects).isArray()) {
        // Kept as it is: the next successful write replaces it.
        const QString reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                            : QStringLiteral("no projects array");
        mRecentCatalogText = QStringLiteral("本机项目索引已损坏；成功打开项目后将以真实记录重建。");
        qWarning("TROVA DUDA project index rejected: %s %s", qUtf8Printable(path), qUtf8Printable(reason));
        logCatalog(TrovaAutoLogLevel::Error, QStringLiteral("本机项目索引损坏：%1；%2").arg(path, reason));
        appendDemoRowsToRecent();
        return;
    }

    const QString demoDirectory = QDir::cleanPath(demoDirectoryPath());
    const QJsonArray entries = document.object().value(kProjects).toArray();
    for (const QJsonValue &element : entries) {
        // An element that is not an object turns into an empty object, so its path is empty and
        // the next test skips it without rejecting the other entries.
        const QJsonObject entry = element.toObject();
        const QString projectPath = QDir::cleanPath(entry.value(Key::Path).toString());
        if (projectPath.isEmpty() || !hasTrovaSuffix(projectPath))
            continue;
        const QFileInfo project(projectPath);
        // A demo network the demo synchronisation removed.
        if (mRetiredDemoFileNames.contains(project.fileName(), Qt::CaseInsensitive)
            && QDir::cleanPath(project.absolutePath()).compare(demoDirectory, Qt::CaseInsensitive) == 0)
            continue;
        // Only these three values come from the file; decorateProjectRow() adds the derived keys.
        // A missing time becomes an empty string and an unusable count becomes 0.
        QVariantMap row{{Key::Path, project.absoluteFilePath()},
                        {Key::LastOpenedUtc, entry.value(Key::LastOpenedUtc).toString()},
                        {Key::FragmentSceneCount, sceneCountOf(entry.value(Key::FragmentSceneCount))}};
        decorateProjectRow(row);
        mRecentProjects.append(row);
    }
    mRecentCatalogText = emptyRecentCatalogText();
    qInfo("TROVA DUDA local project index loaded: %s entries %d", qUtf8Printable(path), int(mRecentProjects.size()));
    logCatalog(TrovaAutoLogLevel::Info,
               QStringLiteral("本机项目索引加载完成：%1；条目=%2").arg(path).arg(mRecentProjects.size()));

    // Rewritten at once, so that it holds only the entries kept, in their
    // three keys.
    QString error;
    // A failure here is only logged: the rows are already in memory and stay usable.
    if (!saveProjectIndex(&error)) {
        qWarning("TROVA DUDA project index normalization failed: %s %s", qUtf8Printable(path), qUtf8Printable(error));
        logCatalog(TrovaAutoLogLevel::Warning,
                   QStringLiteral("本机项目索引最小字段规范化失败：%1；%2").arg(path, error));
    }
    appendDemoRowsToRecent();
    syncDemoOpenedTexts();
    // Worked out again because the demo rows just added can fill a list that was empty at the
    // first assignment.
    mRecentCatalogText = emptyRecentCatalogText();
    emit projectCatalogChanged();
}

// Writes mRecentProjects as it stands and never alters it. On failure the list in memory is
// therefore ahead of the file, and each caller that changed it has to reload or put its old copy
// back. errorText may be null and is untouched on success.
bool TrovaAutoStartupController::saveProjectIndex(QString *errorText)
{
    const QString path = indexFilePath();
    if (path.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("无法创建 TROVA DUDA 本机项目索引目录。");
        return false;
    }
    QJsonArray projects;
    for (const QVariant &value : qAsConst(mRecentProjects)) {
        const QVariantMap row = value.toMap();
        const QString lastOpened = row.value(Key::LastOpenedUtc).toString();
        // A demo that was never opened is no record of this machine.
        if (row.value(Key::DemoCatalogEntry).toBool() && lastOpened.isEmpty())
            continue;
        // A row without a count is written as 0, which sceneCountOf() reads back as 0.
        projects.append(QJsonObject{{Key::Path, row.value(Key::Path).toString()},
                                    {Key::LastOpenedUtc, lastOpened},
                                    {Key::FragmentSceneCount, row.value(Key::FragmentSceneCount).toInt()}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{kProjects, projects}}).toJson(QJsonDocument::Indented);
    QString reason;
    if (writeFileAtomically(path, bytes, &reason))
        return true;
    if (errorText)
        *errorText = QStringLiteral("写入 TROVA DUDA 本机项目索引失败：%1").arg(reason);
    qWarning("TROVA DUDA project index save failed: %s %s", qUtf8Printable(path), qUtf8Printable(reason));
    logCatalog(TrovaAutoLogLevel::Error, QStringLiteral("本机项目索引写入失败：%1；%2").arg(path, reason));
    return false;
}

// Serves both an actual open and a later full snapshot, told apart by `opened`. For a project with
// a recorded time and a count of 12, a snapshot with 12 returns without a write or a signal, while
// one with 13 updates the row in place.
void TrovaAutoStartupController::updateProjectIndex(const QString &path, const TrovaAutoWorkspaceSnapshot &snapshot,
                                                    bool opened)
{
    if (path.isEmpty())
        return;
    if (!hasTrovaSuffix(path)) {
        qWarning("TROVA DUDA refused to index non-trova project: %s", qUtf8Printable(path));
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const int index = findRecentRow(absolute);
    // Starting from the old row keeps the time and count that this call has no new value for.
    QVariantMap row = index >= 0 ? mRecentProjects.at(index).toMap() : QVariantMap();
    // A full snapshot that brings nothing new for an indexed project.
    if (!opened && snapshot.valid && index >= 0 && !row.value(Key::LastOpenedUtc).toString().isEmpty()
        && row.value(Key::FragmentSceneCount).toInt() == snapshot.library.fragmentSceneCount)
        return;

    // Taken out before it is put back, so a project never has two rows.
    if (index >= 0)
        mRecentProjects.removeAt(index);
    row.insert(Key::Path, absolute);
    // An open always sets a new time; a snapshot sets one only where none is recorded, so it does
    // not make an older project look freshly opened.
    if (opened || row.value(Key::LastOpenedUtc).toString().isEmpty())
        row.insert(Key::LastOpenedUtc, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    // Without a valid snapshot the earlier count stays.
    if (snapshot.valid)
        row.insert(Key::FragmentSceneCount, snapshot.library.fragmentSceneCount);
    decorateProjectRow(row);
    // An opened or new project goes to the top, otherwise the row returns to its place. In a list
    // of five, the row at index 4 leaves four behind and is inserted at 4, the end.
    if (opened || index < 0)
        mRecentProjects.prepend(row);
    else
        mRecentProjects.insert(qMin(index, mRecentProjects.size()), row);
    // The oldest place in the list is the last, so a 51st row pushes that one out.
    while (mRecentProjects.size() > kMaximumRows)
        mRecentProjects.removeLast();
    syncDemoOpenedTexts();

    QString error;
    // The text can be cleared unseen, as the list holds at least this row. After a failed save the
    // list is read again from disk, so the page does not show a record that was not stored.
    if (saveProjectIndex(&error)) {
        mRecentCatalogText.clear();
        const int count = row.value(Key::FragmentSceneCount).toInt();
        qInfo("TROVA DUDA local project index updated: %s fragment scenes %d", qUtf8Printable(absolute), count);
        logCatalog(TrovaAutoLogLevel::Info,
                   QStringLiteral("本机项目索引更新：%1；片段场景=%2").arg(absolute).arg(count));
    } else {
        setErrorText(error);
        loadProjectIndex();
    }
    emit projectCatalogChanged();
}

void TrovaAutoStartupController::removeRecentProject(const QString &projectPath)
{
    // The lookup ignores case, and a path without a row is ignored silently.
    const int index = findRecentRow(projectPath);
    if (index < 0)
        return;
    const QVariantMap row = mRecentProjects.at(index).toMap();
    // A demo row is protected only while its file exists; once the file is gone the row can be
    // removed like the others.
    if (row.value(Key::DemoCatalogEntry).toBool() && QFileInfo(row.value(Key::Path).toString()).isFile()) {
        setErrorText(QStringLiteral("范例路网随程序发布，不能移除；文件缺失时可用“清空失效记录”清理。"));
        logCatalog(TrovaAutoLogLevel::Warning, QStringLiteral("拒绝移除范例路网：%1").arg(projectPath));
        return;
    }
    mRecentProjects.removeAt(index);
    QString error;
    if (saveProjectIndex(&error)) {
        mRecentCatalogText = emptyRecentCatalogText();
        qInfo("TROVA DUDA recent project removed from local index: %s", qUtf8Printable(projectPath));
        logCatalog(TrovaAutoLogLevel::Info, QStringLiteral("移除最近项目：%1").arg(projectPath));
    } else {
        // The error is set before the reload, which brings back the row that could not be removed
        // from the file.
        setErrorText(error);
        loadProjectIndex();
    }
    emit projectCatalogChanged();
}

// Drops the rows whose project is no longer available. Availability is taken after decorating each
// row again, not from the value the row already held, and the old list is kept for undoing.
void TrovaAutoStartupController::clearInvalidRecentProjects()
{
    const QVariantList before = mRecentProjects;
    QVariantList kept;
    for (const QVariant &value : before) {
        QVariantMap row = value.toMap();
        decorateProjectRow(row);
        if (row.value(Key::Available).toBool())
            kept.append(row);
    }
    // With 12 rows before and 9 kept this is 3, the number reported in the log.
    const int removed = before.size() - kept.size();
    mRecentProjects = kept;
    // Nothing needs writing, but the rows were decorated again and may differ from what the page
    // shows, so the signal is still sent.
    if (removed == 0) {
        emit projectCatalogChanged();
        return;
    }
    QString error;
    if (!saveProjectIndex(&error)) {
        // Puts the old rows back so that memory agrees with the unchanged index; no catalog signal
        // is sent, as the list is the one from before the call.
        mRecentProjects = before;
        setErrorText(error);
        return;
    }
    setErrorText(QString());
    mRecentCatalogText = emptyRecentCatalogText();
    qInfo("TROVA DUDA invalid recent projects removed from local index: %d", removed);
    logCatalog(TrovaAutoLogLevel::Info, QStringLiteral("清空失效项目历史：%1 条").arg(removed));
    emit projectCatalogChanged();
}
