// The stored evaluation results of the open project (the history), the
// result shown, and finalising a run's result: TrovaAutoRunResults by topic.
#include "TrovaAutoRunResults.h"

#include "TrovaAutoEvaluationDirectory.h"
#include "TrovaAutoEvaluationFile.h"
#include "TrovaAutoHostAnswer.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLocalOpen.h"
#include "TrovaAutoPathInUse.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace Directory = TrovaAutoEvaluationDirectory;
using TrovaAutoPathInUse::isPathTreeInUse;

namespace {

// The row type that refreshing, removing and clearing test before they act on a row.
const QString ResultType = QStringLiteral("evaluation-result");
const QString Info = QStringLiteral("info");
const QString Warning = QStringLiteral("warning");
const QString Error = QStringLiteral("error");
const QString kResultOpenCategory = QStringLiteral("workspace.result-open");

// Makes two spellings of a path comparable without resolving links, unlike canonicalInside. An
// empty path stays empty, which the callers test for.
QString cleanAbsolute(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The canonical form of `path` when it lies inside the canonical `root`.
QString canonicalInside(const QString &path, const QString &root)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonical.isEmpty())
        return {};
    // The added slash keeps /output/x from counting as inside /out. The root itself is accepted
    // here, so whoever deletes has to exclude it separately. A path that does not exist has no
    // canonical form and comes back empty.
    if (canonical != canonicalRoot && !canonical.startsWith(canonicalRoot + QLatin1Char('/'), Qt::CaseSensitive))
        return {};
    return canonical;
}

// The sub-directories of `path`, newest first; linked ones are skipped, so
// nothing outside the output directory is ever listed or deleted.
QFileInfoList subDirectories(const QString &path)
{
    return QDir(path).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time);
}

// The row's id is the directory path; selecting, removing and clearing find the result on disk
// through it.
TrovaAutoWorkspaceListItem historyRow(const QString &path, const QJsonObject &runResult)
{
    const QJsonObject metadata = runResult.value(QStringLiteral("metadata")).toObject();
    const QJsonObject summary = runResult.value(QStringLiteral("evaluationSummary")).toObject();
    TrovaAutoWorkspaceListItem row;
    row.id = path;
    row.name = metadata.value(QStringLiteral("selectedSceneName")).toString().trimmed();
    // A run without a scene name, or with one made of blanks, is listed under its run id.
    if (row.name.isEmpty())
        row.name = runResult.value(QStringLiteral("runId")).toString();
    row.type = ResultType;
    // A score of 87.26 reads 87.3; an empty summary shows dashes rather than a zero that looks
    // like a real score.
    row.status = summary.isEmpty()
                     ? QStringLiteral("总分 --")
                     : QStringLiteral("总分 %1").arg(summary.value(QStringLiteral("score")).toDouble(), 0, 'f', 1);
    row.summary = summary.value(QStringLiteral("judgement")).toString();
    // Only the JSON value true counts as passed. A missing key, the number 1 or the text "true"
    // gives a warning row.
    row.warningLevel = summary.value(QStringLiteral("passed")) == QJsonValue(true) ? Info : Warning;
    // The reader accepts the time as a number or as a decimal text; going through QVariant turns
    // both into milliseconds.
    const qint64 generated = qint64(runResult.value(QStringLiteral("generatedAtUtcMs")).toVariant().toLongLong());
    row.timestamp = QDateTime::fromMSecsSinceEpoch(generated, Qt::UTC).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return row;
}

// Linux deletes an entry when its directory is writable and searchable.
bool treeDeletable(const QString &target)
{
    const auto deletableIn = [](const QString &directory) {
        const QFileInfo info(directory);
        return info.isWritable() && info.isExecutable();
    };
    // The parent is tested as well, because the target's own entry is removed from it.
    if (!deletableIn(QFileInfo(target).absolutePath()) || !deletableIn(target))
        return false;
    // Linked directories are not entered, since removing a link needs rights in the directory that
    // holds it and not in the one it points to.
    QDirIterator it(target, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (!deletableIn(it.next()))
            return false;
    }
    return true;
}

} // namespace

bool TrovaAutoRunResults::archiveMatchesCurrentProject(const QJsonObject &metadata,
                                                       ProjectFingerprint &fingerprint) const
{
    const QString project = mContext.normalizedProjectPath();
    return Directory::matchesProject(
        metadata,
        [&] {
            // The hash is computed at the first call and stored even when it is empty. A project
            // that cannot be read is thus tried once per fingerprint object, not again for each
            // row.
            if (!fingerprint.sha256)
                fingerprint.sha256 = Directory::projectSha256(project, &fingerprint.error);
            return *fingerprint.sha256;
        },
        project);
}

void TrovaAutoRunResults::rebuildEvaluationArchiveList()
{
    rebuildHistory();
}

// Lists the directories two levels down, output/group/run, that read as complete results and
// belong to this project. The fingerprint goes back to the caller, which can select a row without
// hashing the project again.
TrovaAutoRunResults::ProjectFingerprint TrovaAutoRunResults::rebuildHistory()
{
    // Emptied before any early return, so without a usable output directory the old rows do not
    // linger.
    mHistoryRows.clear();
    mResultArchiveModel.resetItems({});
    ProjectFingerprint fingerprint;
    const QString output = cleanAbsolute(mConfiguration.resultOutputDirectory());
    // The configured text itself is tested: output has already been made absolute, so a relative
    // setting could no longer be told from it.
    if (output.isEmpty() || !QDir::isAbsolutePath(mConfiguration.resultOutputDirectory()))
        return fingerprint;

    QFileInfoList candidates;
    QSet<QString> taken;
    for (const QFileInfo &group : subDirectories(output)) {
        for (const QFileInfo &run : subDirectories(group.absoluteFilePath())) {
            const QString path = QDir::cleanPath(run.absoluteFilePath());
            if (!taken.contains(path)) {
                taken.insert(path);
                candidates << run;
            }
        }
    }
    // Each listing is ordered within its own group only; this sort puts the runs of all groups in
    // one order. refreshEvaluationArchives depends on it to show the newest result first.
    std::sort(candidates.begin(), candidates.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });

    QVector<TrovaAutoWorkspaceListItem> rows;
    for (const QFileInfo &candidate : qAsConst(candidates)) {
        // Passed over by name before reading, as a result still being written would not yet be
        // complete.
        if (Directory::isStagingName(candidate.fileName()))
            continue;
        QJsonObject runResult;
        const QString path = QDir::cleanPath(candidate.absoluteFilePath());
        // Refused candidates are left out without a message to the user; the log line at the end
        // shows them as the gap between scanned and accepted.
        if (!Directory::read(path, &runResult)
            || !archiveMatchesCurrentProject(runResult.value(QStringLiteral("metadata")).toObject(), fingerprint))
            continue;
        rows << historyRow(path, runResult);
    }
    // Unset means that no row needed the hash; set but empty means the project could not be read.
    // The failure is logged once here, after the loop, instead of per row.
    if (fingerprint.sha256 && fingerprint.sha256->isEmpty())
        TrovaAutoWorkspaceConfiguration::logResultArchiveAction(QStringLiteral("rebuildList"), Warning,
                                                                fingerprint.error);
    mResultArchiveModel.resetItems(rows);
    mHistoryRows = rows;
    TrovaAutoWorkspaceConfiguration::logResultArchiveAction(
        QStringLiteral("rebuildList"), Info,
        QStringLiteral("scanned=%1 accepted=%2 project=%3")
            .arg(candidates.size())
            .arg(rows.size())
            .arg(QFileInfo(mContext.normalizedProjectPath()).fileName()));
    return fingerprint;
}

// The project file is hashed at most once for the whole refresh: the rows
// were just matched against the same fingerprint.
void TrovaAutoRunResults::refreshEvaluationArchives()
{
    mEvaluationArchiveSelected = true;
    ProjectFingerprint fingerprint = rebuildHistory();
    setEvaluationResult(QVariantMap());
    for (const TrovaAutoWorkspaceListItem &row : qAsConst(mHistoryRows)) {
        // selectArchive reads the directory anew, so a result that vanished or changed since the
        // listing is passed over and the next older one is tried.
        if (row.type == ResultType && selectArchive(row.id, fingerprint))
            break;
    }
}

bool TrovaAutoRunResults::selectEvaluationArchive(const QString &archivePath)
{
    // Starts with an empty fingerprint, so a choice made later is checked against the project file
    // as it is then.
    ProjectFingerprint fingerprint;
    return selectArchive(archivePath, fingerprint);
}

// Checks place, content and project in turn. Each refusal leaves the shown result untouched, since
// mEvaluationResult is assigned after the last check.
bool TrovaAutoRunResults::selectArchive(const QString &archivePath, ProjectFingerprint &fingerprint)
{
    const QString canonical = canonicalInside(archivePath, mConfiguration.resultOutputDirectory());
    if (canonical.isEmpty()) {
        mMessages.setUserMessage(QStringLiteral("结果归档不在当前输出目录内。"), Warning);
        return false;
    }
    QJsonObject runResult;
    QJsonObject display;
    QString error;
    if (!Directory::read(canonical, &runResult, &display, &error)) {
        mMessages.setUserMessage(error, Warning);
        return false;
    }
    if (!archiveMatchesCurrentProject(runResult.value(QStringLiteral("metadata")).toObject(), fingerprint)) {
        mMessages.setUserMessage(QStringLiteral("评价归档不属于当前路网文件。"), Warning);
        return false;
    }
    QVariantMap shown = display.toVariantMap();
    // Not part of the file's own data. Opening the directory or the report and removing a shown
    // result all take the path from this key.
    shown.insert(QStringLiteral("archivePath"), canonical);
    mEvaluationArchiveSelected = true;
    mEvaluationResult = shown;
    emit evaluationResultChanged();
    return true;
}

// Goes back from a stored result to the one kept in mLastRunResult.
void TrovaAutoRunResults::releaseEvaluationArchiveSelection()
{
    mEvaluationArchiveSelected = false;
    setEvaluationResult(mLastRunResult);
}

// A listed row of this project's results, still what it was listed as:
// a real directory inside the output directory holding a valid result of
// this project. Checked right before anything is deleted.
bool TrovaAutoRunResults::deletableResult(const QString &path) const
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
    const QString canonical = canonicalInside(path, mConfiguration.resultOutputDirectory());
    // A path that runs through a link differs from its canonical form and is refused, so what gets
    // deleted is the very directory that was listed. The output directory itself is excluded
    // because canonicalInside lets it through.
    if (canonical.isEmpty() || canonical != QDir::cleanPath(info.absoluteFilePath())
        || canonical == QFileInfo(mConfiguration.resultOutputDirectory()).canonicalFilePath())
        return false;
    QJsonObject runResult;
    // A fresh fingerprint: the project file may have changed since the list was built, so an older
    // hash is not reused before a deletion.
    ProjectFingerprint fingerprint;
    return Directory::read(canonical, &runResult)
           && archiveMatchesCurrentProject(runResult.value(QStringLiteral("metadata")).toObject(), fingerprint);
}

bool TrovaAutoRunResults::removeEvaluationArchive(const QString &archivePath)
{
    const QString target = cleanAbsolute(archivePath);
    // The given path is only looked up among the listed rows; a directory that is not in the list
    // cannot be removed through this call, even if it holds a valid result.
    const auto row = std::find_if(mHistoryRows.cbegin(), mHistoryRows.cend(), [&](const TrovaAutoWorkspaceListItem &r) {
        return r.type == ResultType && cleanAbsolute(r.id) == target;
    });
    // The order matters: row may be dereferenced only after the comparison with cend().
    if (target.isEmpty() || row == mHistoryRows.cend() || !deletableResult(row->id)) {
        mMessages.setUserMessage(QStringLiteral("待移除的评价历史不存在或不属于当前路网"), Warning);
        return false;
    }
    // Copied, because row points into mHistoryRows, which the refresh further down replaces.
    const QString path = row->id;
    // Asked beforehand because a recursive removal that fails midway would leave a result with
    // some of its files gone.
    if (isPathTreeInUse(path)) {
        mMessages.setUserMessage(QStringLiteral("文件占用，移除失败"), Warning);
        return false;
    }
    if (!QDir(path).removeRecursively()) {
        mMessages.setUserMessage(QStringLiteral("评价历史移除失败，请检查目录权限"), Error);
        return false;
    }
    // Both sides are canonical: selectArchive stored that form, and deletableResult has just
    // proved it for this path.
    if (cleanAbsolute(mEvaluationResult.value(QStringLiteral("archivePath")).toString()) == path)
        setEvaluationResult(QVariantMap());
    // Shows the newest remaining result, if there is one. The closing message comes afterwards, so
    // it replaces anything selectArchive reported on the way.
    refreshEvaluationArchives();
    mMessages.setUserMessage(QStringLiteral("评价历史已移除"), Info);
    return true;
}

// Collects and checks all targets before the first deletion, so a foreseeable obstacle at one of
// them leaves the whole history in place.
bool TrovaAutoRunResults::clearEvaluationArchives()
{
    QStringList targets;
    for (const TrovaAutoWorkspaceListItem &row : qAsConst(mHistoryRows)) {
        if (row.type == ResultType && QFileInfo(row.id).isDir() && deletableResult(row.id))
            targets << cleanAbsolute(row.id);
    }
    if (targets.isEmpty()) {
        mMessages.setUserMessage(QStringLiteral("当前没有可清空的评价历史"), Warning);
        return false;
    }
    if (std::any_of(targets.cbegin(), targets.cend(), isPathTreeInUse)) {
        mMessages.setUserMessage(QStringLiteral("文件占用，移除失败"), Warning);
        return false;
    }
    const QString failed = QStringLiteral("评价历史清空失败，请检查目录权限");
    // Tests the rights of every directory in every target up front, for the same reason.
    if (!std::all_of(targets.cbegin(), targets.cend(), treeDeletable)) {
        mMessages.setUserMessage(failed, Error);
        return false;
    }
    for (const QString &target : qAsConst(targets)) {
        if (!QDir(target).removeRecursively()) {
            // The earlier targets are already gone by now, so the list is rebuilt to show what is
            // left. The rebuild comes before the message.
            rebuildEvaluationArchiveList();
            mMessages.setUserMessage(failed, Error);
            return false;
        }
    }
    mEvaluationArchiveSelected = true;
    setEvaluationResult(QVariantMap());
    rebuildEvaluationArchiveList();
    mMessages.setUserMessage(QStringLiteral("评价历史已清空"), Info);
    return true;
}

// The shown result's directory, only when it lies inside the output
// directory: the live result's path comes from the host.
QString TrovaAutoRunResults::shownResultDirectory() const
{
    const QString path = mEvaluationResult.value(QStringLiteral("archivePath")).toString();
    // The directory may have been removed or replaced by a link since the result was shown, so it
    // is tested at each call.
    if (path.isEmpty() || QFileInfo(path).isSymLink() || !QFileInfo(path).isDir())
        return {};
    return canonicalInside(path, mConfiguration.resultOutputDirectory());
}

bool TrovaAutoRunResults::openResultDirectory()
{
    const QString directory = shownResultDirectory();
    if (directory.isEmpty()) {
        mMessages.setUserMessage(QStringLiteral("当前没有可打开的结果目录。"), Warning);
        return false;
    }
    if (!TrovaAutoLocalOpen::open(directory)) {
        mMessages.setUserMessage(TrovaAutoLocalOpen::withLocation(QStringLiteral("系统无法打开结果目录。"), directory,
                                                                  kResultOpenCategory),
                                 Error);
        return false;
    }
    return true;
}

bool TrovaAutoRunResults::openResultReport()
{
    const QString directory = shownResultDirectory();
    const QFileInfo report(directory + QLatin1Char('/') + QString::fromUtf8(TrovaAutoEvaluationFile::Report));
    // With no directory the path above would be the bare file name under the file system's root,
    // so the empty case must be refused first. A linked report is refused as well, because it
    // could lead out of the checked directory.
    if (directory.isEmpty() || report.isSymLink() || !report.isFile()) {
        mMessages.setUserMessage(QStringLiteral("当前没有可打开的评价报告。"), Warning);
        return false;
    }
    if (!TrovaAutoLocalOpen::open(report.absoluteFilePath())) {
        mMessages.setUserMessage(TrovaAutoLocalOpen::withLocation(QStringLiteral("系统无法打开评价报告。"),
                                                                  report.absoluteFilePath(), kResultOpenCategory),
                                 Error);
        return false;
    }
    return true;
}

// Needs a service and an idle simulation; otherwise nothing is sent to the host.
bool TrovaAutoRunResults::finalizeRunResult()
{
    if (!mContext.service() || mContext.simulationState() != TrovaAutoStateWords::Run::SimIdle) {
        mMessages.setUserMessage(QStringLiteral("请在仿真停止后生成结果。"), Warning);
        return false;
    }
    // The host's answer supplies the message and its level. Success is logged as submitted: the
    // result itself is not read or shown here.
    const TrovaAutoHostAnswer answer = TrovaAutoHostAnswer::of(TrovaAutoHostCall::run(
        *mContext.service(), TrovaAutoHostProtocol::Command::ResultFinalize,
        {{QString::fromUtf8(TrovaAutoHostProtocol::Payload::ProjectPath), mContext.projectPath()}}));
    const QString level = answer.levelOrDefault();
    mMessages.setUserMessage(answer.message, level);
    mMessages.appendOperationLog(QStringLiteral("生成结果与评价"), QStringLiteral("simulation"),
                                 answer.success ? QStringLiteral("已提交") : QStringLiteral("失败"), answer.message,
                                 level);
    return answer.success;
}
