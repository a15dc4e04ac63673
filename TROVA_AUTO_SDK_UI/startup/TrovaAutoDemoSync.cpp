/*
 * Brings the demo directory in line with the packaged catalog so that a run cut short can be
 * undone or completed later. synchronize checks the directory, reads the state record and hands
 * over to one SyncRun, which first clears up after an earlier run. If the recorded digest matches
 * the package it only repairs missing or read-only demos. Otherwise it backs up and stages all
 * files in a marked stage folder, replaces and removes demos, and commits the new state record
 * last. That commit decides whether a later run rolls the change back or merely cleans up.
 */
#include "TrovaAutoDemoSync.h"

#include "TrovaAutoAtomicFile.h"
#include "TrovaAutoDemoCatalog.h"
#include "TrovaAutoDemoFileNames.h"
#include "TrovaAutoDemoFiles.h"
#include "TrovaAutoDemoSyncRecords.h"
#include "TrovaAutoLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kStateRecord = QStringLiteral(".trova-auto-demo-state.json");
const QString kStage = QStringLiteral(".trova-auto-demo-stage");
const QString kOwner = QStringLiteral("owner");
// Hidden and system entries are included because a leftover one would make a filled stage look
// empty and would keep its folder from being removed.
const QDir::Filters kStageEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
const QString kPending = QStringLiteral("pending.json");
const QString kBefore = QStringLiteral("before");
const QString kAfter = QStringLiteral("after");
// Names the demo synchronisation and its format version; the same in every
// run and every version of the program.
const QByteArray kOwnerMarker = QByteArrayLiteral("TROVA-DUDA-DEMO-SYNC-v1");

TrovaAutoDemoSync::StepObserver &stepObserver()
{
    // Built on first use and empty until an observer is set; one observer serves the whole
    // process.
    static TrovaAutoDemoSync::StepObserver observer;
    return observer;
}

// Calls the observer at once and in the same thread, so it sees the disk exactly as it stands
// after the named step.
void reachStep(const QString &step)
{
    if (stepObserver())
        stepObserver()(step);
}

void logCatalog(TrovaAutoLogLevel level, const QString &text)
{
    TrovaAutoLogger::log(level, QStringLiteral("project.catalog"), text);
}

QSet<QString> caseFolded(const QStringList &names)
{
    QSet<QString> folded;
    for (const QString &name : names)
        folded.insert(name.toCaseFolded());
    return folded;
}

// exists() follows links and is false for one whose target is gone, so the link test is needed to
// notice such a link.
bool isThere(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One synchronisation of the demo directory against the catalog.
class SyncRun
{
public:
    // Failed lets a later call try again. Blocked follows a failed apply, even if the roll-back
    // worked, or a failed recovery, and makes synchronize refuse further calls on the same object.
    enum class Outcome { Synchronized, Failed, Blocked };

    // The catalog is held by reference and must outlive the run; the record's digest and the name
    // list are copied.
    SyncRun(const TrovaAutoDemoCatalog &catalog, const QString &demoDirectory, const TrovaAutoDemoStateRecord &record,
            const QStringList &managed)
        : mCatalog(catalog)
        , mDemoDirectory(demoDirectory)
        , mStagePath(QDir(demoDirectory).filePath(kStage))
        , mRecordedDigest(record.digest)
        , mManaged(managed)
    {
        for (const TrovaAutoDemoCatalogEntry &entry : catalog.entries)
            mNewNames.append(entry.fileName);
    }

    // The order matters: leftovers are dealt with before the digests are compared, since a
    // roll-back may first have to bring the files back to what the record says. When stage()
    // fails, the demos are still untouched, and a stage already in place is cleared by the next
    // run.
    Outcome run()
    {
        if (!recoverStage())
            return mOutcome;
        if (mRecordedDigest == QString::fromLatin1(mCatalog.digest))
            return keepInstalled() ? Outcome::Synchronized : Outcome::Failed;
        if (!checkBeforeChange() || !stage())
            return Outcome::Failed;
        if (!apply()) {
            abandon();
            return Outcome::Blocked;
        }
        finish();
        return Outcome::Synchronized;
    }

    QString message() const { return mMessage; }
    bool fullSynchronization() const { return mFull; }
    QStringList retiredFileNames() const { return mRetired; }

private:
    QString demoFile(const QString &name) const { return QDir(mDemoDirectory).filePath(name); }
    QString stageFile(const QString &name) const { return QDir(mStagePath).filePath(name); }
    QString recordPath() const { return demoFile(kStateRecord); }

    bool fail(const QString &message, const QString &value)
    {
        mMessage = message.arg(value);
        return false;
    }

    // Removes the stage with its marker last, so that a run cut short while
    // removing leaves a stage still marked as ours, or an empty folder.
    bool removeStage() const
    {
        const QFileInfoList entries = QDir(mStagePath).entryInfoList(kStageEntries);
        for (const QFileInfo &entry : entries) {
            if (entry.fileName() == kOwner)
                continue;
            // A link to a folder is removed as a link; following it would delete files outside the
            // stage.
            const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                     : QFile::remove(entry.filePath());
            if (!removed)
                return false;
        }
        return QFile::remove(stageFile(kOwner)) && QDir().rmdir(mStagePath);
    }

    // Undoes an interrupted run that never committed its state record, and
    // clears away what any earlier run left.
    bool recoverStage()
    {
        // The link test comes first because a link with a missing target would otherwise pass as
        // no stage at all.
        const QFileInfo stage(mStagePath);
        if (stage.isSymLink())
            return fail(QStringLiteral("范例暂存目录是链接，已停止同步：%1"), mStagePath);
        if (!stage.exists())
            return true;
        // A removal cut short after the marker went leaves only the empty
        // folder: nothing in it can be anybody's.
        if (stage.isDir() && QDir(mStagePath).isEmpty(kStageEntries))
            return QDir().rmdir(mStagePath) || fail(QStringLiteral("无法清理范例暂存目录：%1"), mStagePath);
        // One byte more than the marker is asked for: the marker has 23 bytes, so up to 24 are
        // read and a longer file does not match.
        QFile owner(stageFile(kOwner));
        if (!QFileInfo(owner.fileName()).isFile() || !owner.open(QIODevice::ReadOnly)
            || owner.read(kOwnerMarker.size() + 1) != kOwnerMarker)
            return fail(QStringLiteral("范例暂存目录来源不明，已停止同步：%1"), mStagePath);
        // Closed before the stage is removed, since Windows does not delete a file that is open
        // this way.
        owner.close();
        const QString pendingPath = stageFile(kPending);
        // The pending record is the last thing stage() writes. Without it no demo had been changed
        // yet, and the stage can simply go.
        if (isThere(pendingPath)) {
            TrovaAutoDemoPendingRecord pending;
            if (!readDemoPendingRecord(pendingPath, &pending, &mMessage))
                return false;
            QString reason;
            // Say the record holds digest A and the pending change aimed at B. Still A means that
            // the commit never happened, so the originals come back; if the record already says B,
            // the change was complete and only the clean-up is missing.
            if (pending.targetDigest != mRecordedDigest && !rollback(pending.originals, &reason)) {
                // The stage is left in place here, so its backups are still there for the next
                // start.
                mOutcome = Outcome::Blocked;
                return fail(QStringLiteral("范例同步中断，恢复失败：%1；请关闭占用后重启软件。"), reason);
            }
        }
        if (!removeStage())
            return fail(QStringLiteral("无法清理范例暂存目录：%1"), mStagePath);
        reachStep(QStringLiteral("recovered"));
        return true;
    }

    // The package is the one installed: put back missing demos, make
    // read-only ones writable; a changed demo stays as it is.
    bool keepInstalled()
    {
        // The lists must agree in order and letter case too; the same digest with other names
        // means that the record does not describe this package.
        if (mManaged != mNewNames)
            return fail(QStringLiteral("范例同步记录与当前清单不一致：%1"), recordPath());
        for (const TrovaAutoDemoCatalogEntry &entry : mCatalog.entries) {
            const QString path = demoFile(entry.fileName);
            const QFileInfo file(path);
            if (file.isSymLink())
                return fail(QStringLiteral("范例文件是链接，已停止同步：%1"), path);
            if (file.exists()) {
                if (!file.permissions().testFlag(QFileDevice::WriteOwner)
                    && !setPermissionsUnlessLink(path, demoFilePermissions))
                    return fail(QStringLiteral("范例文件是链接，已停止同步：%1"), path);
                continue;
            }
            // The restore returns its message directly, and an empty one means success.
            mMessage = restoreDemoFromResources(mDemoDirectory, entry);
            if (!mMessage.isEmpty())
                return false;
            reachStep(QStringLiteral("restored ") + entry.fileName);
        }
        return true;
    }

    // Everything that would stop the change, before anything changes.
    bool checkBeforeChange()
    {
        const QSet<QString> managed = caseFolded(mManaged);
        // With A and B managed and B and C in the new catalog, the touched files are A, B and C. C
        // must not exist yet, because a file of that name would belong to the user and be
        // overwritten.
        mTouched = mManaged;
        for (const QString &name : qAsConst(mNewNames)) {
            if (managed.contains(name.toCaseFolded()))
                continue;
            if (isThere(demoFile(name)))
                return fail(QStringLiteral("新范例与非受管文件重名，已停止同步：%1"), demoFile(name));
            mTouched.append(name);
        }
        for (const QString &name : qAsConst(mTouched)) {
            const QString path = demoFile(name);
            if (QFileInfo(path).isSymLink())
                return fail(QStringLiteral("受管范例文件是链接，已停止同步：%1"), name);
            // SQLite keeps these files beside a database in use or not closed properly. Replacing
            // the database under them could apply an old journal to the new content.
            for (const char *companion : {"-wal", "-shm", "-journal"}) {
                if (isThere(path + QLatin1String(companion)))
                    return fail(QStringLiteral("受管范例正在被数据库使用，请关闭后重试：%1"), name);
            }
        }
        return true;
    }

    // The stage is made beside its place, marked as ours and then moved
    // into place, so that a run cut short never leaves a stage without its
    // marker, which every later run would refuse as foreign.
    bool stage()
    {
        // Made beside its final place, thus in the same directory, so that the rename below moves
        // it in one step.
        QTemporaryDir fresh(mStagePath + QStringLiteral("-XXXXXX"));
        if (!fresh.isValid())
            return fail(QStringLiteral("无法创建范例同步暂存目录：%1"), mStagePath);
        QFile owner(QDir(fresh.path()).filePath(kOwner));
        // Flushing brings a write error to light here, before the folder takes the name under
        // which later runs trust the marker.
        if (!owner.open(QIODevice::WriteOnly) || owner.write(kOwnerMarker) != kOwnerMarker.size() || !owner.flush())
            return fail(QStringLiteral("无法标记范例同步暂存目录：%1"), mStagePath);
        owner.close();
        if (!QDir().rename(fresh.path(), mStagePath))
            return fail(QStringLiteral("无法创建范例同步暂存目录：%1"), mStagePath);
        // The folder no longer lies under the temporary name, so the automatic removal of that
        // path is switched off.
        fresh.setAutoRemove(false);
        reachStep(QStringLiteral("stage marked"));
        if (!QDir().mkpath(stageFile(kBefore)) || !QDir().mkpath(stageFile(kAfter)))
            return fail(QStringLiteral("无法创建范例同步暂存目录：%1"), mStagePath);
        reachStep(QStringLiteral("stage folders"));

        for (const QString &name : qAsConst(mTouched)) {
            const QString path = demoFile(name);
            // Files that are absent are noted as well; that is how the roll-back knows which new
            // files to delete.
            TrovaAutoDemoPriorFile prior{name, QFileInfo::exists(path), 0};
            if (prior.existed) {
                prior.permissions = int(QFile::permissions(path));
                // A pipe or a device there would block the copy.
                if (!QFileInfo(path).isFile() || !QFile::copy(path, stageFile(kBefore + QLatin1Char('/') + name)))
                    return fail(QStringLiteral("无法备份受管范例：%1"), path);
                reachStep(QStringLiteral("backed up ") + name);
            }
            mPrior.append(prior);
        }
        // All new networks are copied out of the resources before the first demo changes, so a
        // missing resource or a full disk stops the run while nothing needs undoing.
        for (const TrovaAutoDemoCatalogEntry &entry : mCatalog.entries) {
            if (!QFile::copy(demoResourcePath(entry), stageFile(kAfter + QLatin1Char('/') + entry.fileName)))
                return fail(QStringLiteral("无法暂存随包范例：%1"), entry.fileName);
            reachStep(QStringLiteral("staged ") + entry.fileName);
        }

        const QByteArray record = serializeDemoStateRecord(QString::fromLatin1(mCatalog.digest), mNewNames);
        // Opened now to find out early whether the record can be written. The old record stays in
        // force until apply() commits this one.
        mRecordSave = std::make_unique<QSaveFile>(recordPath());
        if (!mRecordSave->open(QIODevice::WriteOnly) || mRecordSave->write(record) != record.size()) {
            mRecordSave.reset();
            return fail(QStringLiteral("范例同步记录不可写：%1"), recordPath());
        }
        // Written last, once backups and new files are complete, because its presence tells
        // recoverStage that demos may have been changed and can be restored.
        const QByteArray pending = serializeDemoPendingRecord({QString::fromLatin1(mCatalog.digest), mPrior});
        if (!writeFileAtomically(stageFile(kPending), pending)) {
            mRecordSave.reset();
            return fail(QStringLiteral("范例恢复记录不可写：%1"), stageFile(kPending));
        }
        reachStep(QStringLiteral("pending committed"));
        return true;
    }

    // Replaces the catalog's demos, then removes those no longer in it, then commits the record. A
    // failure at any of these steps leaves the undoing to abandon().
    bool apply()
    {
        for (const TrovaAutoDemoCatalogEntry &entry : mCatalog.entries) {
            const QString path = demoFile(entry.fileName);
            QByteArray bytes;
            // Permissions are set twice: before the write so that a read-only demo can be
            // replaced, and after it because the file is then a new one.
            if (!setPermissionsUnlessLink(path, demoFilePermissions)
                || !readWholeFile(stageFile(kAfter + QLatin1Char('/') + entry.fileName), &bytes)
                || !writeFileAtomically(path, bytes) || !setPermissionsUnlessLink(path, demoFilePermissions))
                return fail(QStringLiteral("无法替换受管范例：%1"), path);
            reachStep(QStringLiteral("replaced ") + entry.fileName);
        }
        const QSet<QString> kept = caseFolded(mNewNames);
        for (const QString &name : qAsConst(mManaged)) {
            const QString path = demoFile(name);
            // Names are compared case-folded: if "A.trova" became "a.trova", both may be the same
            // file, and removing the old name would delete the demo just written.
            if (kept.contains(name.toCaseFolded()) || !isThere(path))
                continue;
            // A read-only file cannot be deleted on Windows, so it is made writable first.
            if (!setPermissionsUnlessLink(path, demoFilePermissions) || !QFile::remove(path))
                return fail(QStringLiteral("无法移除下架范例：%1"), path);
            reachStep(QStringLiteral("removed ") + name);
        }
        // The turning point of the run: a stop before it makes the next start roll back, a stop
        // after it leaves only the stage to be cleared.
        if (!mRecordSave->commit())
            return fail(QStringLiteral("无法提交范例同步记录：%1"), recordPath());
        reachStep(QStringLiteral("record committed"));
        return true;
    }

    void finish()
    {
        mFull = true;
        const QSet<QString> kept = caseFolded(mNewNames);
        for (const QString &name : qAsConst(mManaged)) {
            // Only networks count as retired. The manifest in the built-in name list is managed as
            // well but is no project. The test goes by name, so a listed demo whose file was
            // already gone is reported too.
            if (name.endsWith(QStringLiteral(".trova"), Qt::CaseInsensitive) && !kept.contains(name.toCaseFolded()))
                mRetired.append(name);
        }
        // A stage that cannot be removed is only logged, since the record is committed; the next
        // run finds matching digests and tries the removal again.
        if (removeStage())
            reachStep(QStringLiteral("stage removed"));
        else
            logCatalog(TrovaAutoLogLevel::Warning,
                       QStringLiteral("范例已同步，暂存目录待下次启动清理：%1").arg(mStagePath));
        logCatalog(TrovaAutoLogLevel::Info, QStringLiteral("范例已按随包清单同步：%1 项").arg(mCatalog.entries.size()));
    }

    // The apply failed: put every file back as it was.
    void abandon()
    {
        // Drops the uncommitted record, so the old one stays valid for the files about to be
        // restored.
        mRecordSave.reset();
        const QString error = mMessage;
        QString reason;
        // After a failed roll-back the stage must stay, for it holds the only copies of the
        // originals; the next run finds it and tries again.
        if (!rollback(mPrior, &reason))
            mMessage = QStringLiteral("%1；恢复失败：%2；暂存保留在 %3；请关闭占用后重启软件。")
                           .arg(error, reason, mStagePath);
        else if (removeStage())
            mMessage = error + QStringLiteral("；请关闭占用后重启软件。");
        else
            mMessage = QStringLiteral("%1；暂存目录无法清理：%2；请重启软件。").arg(error, mStagePath);
    }

    // Serves both a failed apply and the recovery at the next start, with the list from memory or
    // from the pending record. The backups are read but not used up, so an interrupted roll-back
    // can be repeated from the beginning.
    bool rollback(const QVector<TrovaAutoDemoPriorFile> &priorFiles, QString *reason)
    {
        // Hides the member of the same name on purpose of the signature: the text goes to
        // `reason`, and the error already in mMessage survives.
        const auto fail = [reason](const QString &message, const QString &value) {
            *reason = message.arg(value);
            return false;
        };
        // All backups are checked before the first file is touched, so a missing copy does not
        // leave the directory half restored.
        for (const TrovaAutoDemoPriorFile &prior : priorFiles) {
            if (prior.existed && !QFileInfo(stageFile(kBefore + QLatin1Char('/') + prior.name)).isFile())
                return fail(QStringLiteral("范例恢复副本缺失：%1"), prior.name);
        }
        for (const TrovaAutoDemoPriorFile &prior : priorFiles) {
            const QString path = demoFile(prior.name);
            const QString link = QStringLiteral("恢复范例时发现链接：%1");
            if (QFileInfo(path).isSymLink())
                return fail(link, path);
            if (prior.existed) {
                QByteArray bytes;
                if (!setPermissionsUnlessLink(path, demoFilePermissions))
                    return fail(link, path);
                if (!readWholeFile(stageFile(kBefore + QLatin1Char('/') + prior.name), &bytes)
                    || !writeFileAtomically(path, bytes))
                    return fail(QStringLiteral("无法恢复范例原文件：%1"), path);
                // The old permissions go back last; set before the write, a read-only mode could
                // block it.
                if (!setPermissionsUnlessLink(path, QFileDevice::Permissions(prior.permissions)))
                    return fail(link, path);
            } else if (isThere(path) && !QFile::remove(path)) {
                // This file did not exist before the run, so undoing means deleting it.
                return fail(QStringLiteral("无法移除未完成同步的新文件：%1"), path);
            }
            reachStep(QStringLiteral("rolled back ") + prior.name);
        }
        return true;
    }

    const TrovaAutoDemoCatalog &mCatalog;
    const QString mDemoDirectory;
    const QString mStagePath;
    const QString mRecordedDigest;
    const QStringList mManaged;
    // In catalog order, the order in which the state record stores the names and keepInstalled
    // compares them.
    QStringList mNewNames;
    QStringList mTouched;
    QVector<TrovaAutoDemoPriorFile> mPrior;
    // The new state record, written but not committed until the end.
    std::unique_ptr<QSaveFile> mRecordSave;
    // What run() returns when recoverStage fails; only a failed roll-back there raises it to
    // Blocked.
    Outcome mOutcome = Outcome::Failed;
    QString mMessage;
    bool mFull = false;
    QStringList mRetired;
};

} // namespace

void TrovaAutoDemoSync::setStepObserver(StepObserver observer)
{
    // Replaces the previous observer for the whole process; an empty one turns the calls off.
    stepObserver() = std::move(observer);
}

bool TrovaAutoDemoSync::synchronize(const TrovaAutoDemoCatalog &catalog, const QString &demoDirectory,
                                    QString *errorMessage)
{
    const auto fail = [errorMessage](const QString &message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    // Cleared before any check, so a call that fails early does not leave the names of an earlier
    // one.
    mManagedFileNames.clear();
    // Once blocked, this object answers each further call with the first message and touches no
    // file.
    if (mBlocked)
        return fail(mBlockedMessage);
    // Created before the check that follows, because that check refuses a directory that does not
    // exist.
    if (!QDir().mkpath(demoDirectory))
        return fail(QStringLiteral("无法创建范例目录：%1").arg(demoDirectory));
    if (!isManagedDemoDirectory(demoDirectory))
        return fail(QStringLiteral("范例目录指向安装目录外，已停止同步：%1").arg(demoDirectory));
    TrovaAutoDemoStateRecord record;
    QString message;
    if (!readDemoStateRecord(QDir(demoDirectory).filePath(kStateRecord), &record, &message))
        return fail(message);
    // With a record, its own list says which files are managed; only without one does the built-in
    // list apply.
    mManagedFileNames = record.exists ? record.files : demoNetworkFileNames;

    SyncRun run(catalog, demoDirectory, record, mManagedFileNames);
    const SyncRun::Outcome outcome = run.run();
    if (outcome == SyncRun::Outcome::Blocked) {
        mBlocked = true;
        mBlockedMessage = run.message();
    }
    if (outcome != SyncRun::Outcome::Synchronized)
        return fail(run.message());
    // A run that found the package already installed computes no retired names, so the list of the
    // last full synchronisation is kept.
    if (run.fullSynchronization())
        mRetiredFileNames = run.retiredFileNames();
    return true;
}
