/*
 * Writes a run's record, obstacles and evaluation as a folder of files that appears under its
 * final name only when all of them are on disk. Both entry points lead to writeDirectory, one with
 * an evaluation already known, the other with one still being worked out on another thread. There
 * the files are written in parallel into a locked staging folder, which is then renamed, or
 * removed when a file fails. The lock on that folder is what lets a later sweep tell a dead
 * writer's leftovers from work in progress, so it must be held from just after the folder is made
 * until the rename is over.
 */
#include "HostResultFiles.h"

#include "HostResultCsv.h"
#include "HostResultReport.h"
#include "TrovaAutoEvaluationFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace File = TrovaAutoEvaluationFile;
namespace Key = TrovaAutoEvaluationFile::Key;
using TROVA_MODEL::RunRecord;
namespace Csv = HostResultCsv;

namespace {

// Read as UTF-8, so that names beyond ASCII come out right.
QString fileName(const char *name)
{
    return QString::fromUtf8(name);
}

// The words of the role columns. The switch has no default, so a compiler can warn when a role is
// added and not handled here.
const char *roleName(RunRecord::Role role)
{
    switch (role) {
    case RunRecord::Role::Ego:
        return "ego";
    case RunRecord::Role::Background:
        return "background";
    case RunRecord::Role::Network:
        break;
    }
    return "network";
}

// The vehicles' rows, or those of the vehicles under test.
bool writeVehicleStates(const QString &path, const RunRecord &record, bool egoOnly)
{
    const QVector<RunRecord::Vehicle> &vehicles = record.vehicles();
    // The row count is that of all states even for the egos' file, where rows are skipped: a block
    // may then come out nearly empty. That is why the size hint is 0 there, which leaves each
    // block a small buffer that grows as needed.
    return Csv::writeTable(
        path,
        egoOnly ? "timeMs,vehicleId,externalEgoId,routeId,x,y,headingRad,speedMps,accelerationMps2\n"
                : "timeMs,vehicleId,type,role,routeId,x,y,headingRad,speedMps,accelerationMps2,leaderId,leaderGapM,"
                  "ttcS\n",
        vehicles.size(), egoOnly ? 0 : 110, [&vehicles, egoOnly](Csv::Bytes &out, qsizetype begin, qsizetype end) {
            // Blocks are formatted on several threads at once, so this may only read the record
            // and write to its own `out`.
            for (qsizetype i = begin; i < end; ++i) {
                const RunRecord::Vehicle &v = vehicles.at(i);
                if (egoOnly && v.role != RunRecord::Role::Ego)
                    continue;
                out << v.timeMs << ',' << v.id << ',';
                if (egoOnly)
                    out << v.externalEgoId << ',' << v.routeId;
                else
                    out.field(v.typeName) << ',' << roleName(v.role) << ',' << v.routeId;
                out << ',';
                out.number(v.x) << ',';
                out.number(TROVA_MODEL::resultY(v.y)) << ',';
                out.number(TROVA_MODEL::resultHeading(v.heading)) << ',';
                out.number(v.speed) << ',';
                out.number(v.acceleration);
                // A gap or time to collision that is not finite is written as nothing between its
                // commas, so the row keeps its 13 columns.
                if (!egoOnly) {
                    out << ',' << v.leaderId << ',';
                    out.number(v.leaderGap) << ',';
                    out.number(v.ttc);
                }
                out << '\n';
            }
        });
}

bool writePedestrianStates(const QString &path, const RunRecord &record)
{
    const QVector<RunRecord::Pedestrian> &pedestrians = record.pedestrians();
    return Csv::writeTable(path, "timeMs,pedestrianId,type,x,y,headingRad,speedMps,crosswalkId,waiting\n",
                           pedestrians.size(), 80, [&pedestrians](Csv::Bytes &out, qsizetype begin, qsizetype end) {
                               // Runs on several threads at once, like the vehicles' rows: nothing
                               // shared may be changed here.
                               for (qsizetype i = begin; i < end; ++i) {
                                   const RunRecord::Pedestrian &p = pedestrians.at(i);
                                   out << p.timeMs << ',' << p.id << ',';
                                   out.field(p.typeName) << ',';
                                   out.number(p.x) << ',';
                                   out.number(TROVA_MODEL::resultY(p.y)) << ',';
                                   out.number(TROVA_MODEL::resultHeading(p.heading)) << ',';
                                   out.number(p.speed) << ',' << p.crosswalkId << ',' << (p.waiting ? 1 : 0) << '\n';
                               }
                           });
}

bool writeLampStates(const QString &path, const RunRecord &record)
{
    const QVector<RunRecord::Lamp> &lamps = record.lamps();
    return Csv::writeTable(path, "timeMs,lampId,kind,colour\n", lamps.size(), 30,
                           [&lamps](Csv::Bytes &out, qsizetype begin, qsizetype end) {
                               for (qsizetype i = begin; i < end; ++i) {
                                   const RunRecord::Lamp &l = lamps.at(i);
                                   out << l.timeMs << ',' << l.id << ',' << (l.crosswalk ? "crosswalk" : "signal")
                                       << ',';
                                   out.field(l.colour) << '\n';
                               }
                           });
}

// One row per obstacle. The polygon's points are written as "x y" and parted by semicolons, so (1,
// 2) and (3, 4), with y as resultY gives it, share one field that needs no quotes.
QByteArray obstacleStates(const HostResultContent &content)
{
    Csv::Bytes out("scene,name,startSec,endSec,polygon\n");
    for (const auto &[scene, obstacle] : content.obstacles) {
        out.field(scene) << ',';
        out.field(obstacle.name) << ',';
        out.number(obstacle.startSec) << ',';
        // An endless obstacle has no finite end, and number() would leave the field empty; the cap
        // writes 1000000000.000 instead.
        out.number(std::min(obstacle.endSec, 1e9)) << ',';
        for (int i = 0; i < obstacle.polygon.size(); ++i) {
            if (i > 0)
                out << ';';
            out.number(obstacle.polygon.at(i).x()) << ' ';
            out.number(TROVA_MODEL::resultY(obstacle.polygon.at(i).y()));
        }
        out << '\n';
    }
    return out.take();
}

// One row per vehicle id, in ascending order since the map is sorted. Role, type and route are
// those of the vehicle's first state; a later change of them does not show.
QByteArray participants(const HostResultContent &content)
{
    struct Seen
    {
        RunRecord::Vehicle first;
        qint64 lastMs = 0;
    };
    QMap<qint64, Seen> seen;
    for (const RunRecord::Vehicle &v : content.record->vehicles()) {
        auto it = seen.find(v.id);
        if (it == seen.end())
            it = seen.insert(v.id, {v, v.timeMs});
        // The last state met wins, so the record must be in time order: states at 0, 100 and 200
        // ms give first seen 0 and last seen 200.
        it->lastMs = v.timeMs;
    }
    QHash<qint64, QString> routeNames;
    // When a route id occurs twice, the later name replaces the earlier one.
    for (const auto &route : content.input.egoRoutes)
        routeNames.insert(route.routeId, route.routeName);
    Csv::Bytes out("vehicleId,role,type,routeId,routeName,externalEgoId,vehicleName,firstSeenMs,lastSeenMs\n",
                   int(seen.size()) * 80);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const RunRecord::Vehicle &v = it->first;
        const bool ego = v.role == RunRecord::Role::Ego;
        out << v.id << ',' << roleName(v.role) << ',';
        out.field(v.typeName) << ',' << v.routeId << ',';
        // Route and vehicle names are known for egos only; other vehicles get empty fields, which
        // keeps the columns in line.
        out.field(ego ? routeNames.value(v.routeId) : QString()) << ',' << v.externalEgoId << ',';
        out.field(ego ? content.input.vehicleName(v.routeId, v.externalEgoId) : QString())
            << ',' << v.timeMs << ',' << it->lastMs << '\n';
    }
    return out.take();
}

// The fingerprint of the file as it is on disk at the time of the call, read in pieces rather than
// whole. Empty when the file can't be opened or read, which does not stop the result from being
// written.
QString projectSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? QString::fromLatin1(hash.result().toHex()) : QString();
}

// A folder name from the project's name: no separators, no dot start.
QString folderName(const QString &name)
{
    QString folder;
    for (const QChar c : name)
        folder += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                      ? QLatin1Char('_')
                      : c;
    // A name such as ".." would lead out of the output directory, and removeAbandonedStaging lists
    // project folders without the hidden ones, so it would miss one that starts with a dot. "../a"
    // becomes "_a", and "..." becomes "project".
    while (folder.startsWith(QLatin1Char('.')))
        folder.remove(0, 1);
    return folder.isEmpty() ? QStringLiteral("project") : folder;
}

// One file written whole.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // The file must not exist yet: Csv::File opens new files only. If opening fails, append
    // returns false, so no separate check is needed.
    Csv::File file(path);
    return file.append(bytes) && file.finish();
}

// A staging folder's lock: its writer holds it while it writes, and the
// system lets it go when the writer dies, killed or not. Held while the
// object lives.
class StagingLock
{
public:
    // Opens the folder itself, since the lock is on the folder and not on a file in it.
    // Close-on-exec matters: a child process that inherited the descriptor would keep the lock
    // alive after the writer's death. When opening fails, both ways of taking the lock return
    // false.
    explicit StagingLock(const QString &folder)
        : mFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~StagingLock()
    {
        // Closing the descriptor is what releases the lock.
        if (mFd >= 0)
            ::close(mFd);
    }
    // A copy would close the same descriptor a second time and let the lock go early.
    StagingLock(const StagingLock &) = delete;
    StagingLock &operator=(const StagingLock &) = delete;

    // Waits for the lock; false when the folder went meanwhile (a sweep
    // took it for abandoned between its making and this).
    bool take()
    {
        struct stat status;
        // The order matters: a removed folder that is still open can be locked all the same, so
        // the link count is read only once the lock is held, when no sweep can be at work on the
        // folder any more.
        return mFd >= 0 && flock(mFd, LOCK_EX) == 0 && fstat(mFd, &status) == 0 && status.st_nlink > 0;
    }
    // The lock when no writer holds it.
    bool takeIfFree() { return mFd >= 0 && flock(mFd, LOCK_EX | LOCK_NB) == 0; }

private:
    int mFd;
};

// Makes the staging folder and locks it for the writer.
bool makeStaging(const QString &staging, std::unique_ptr<StagingLock> *lock)
{
    // Between mkdir and take() the folder exists without a lock, and a sweep may remove it. It is
    // then made again, three times at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Also false when the folder exists, so two writers that chose the same name can't share
        // one staging folder.
        if (!QDir().mkdir(staging))
            return false;
        *lock = std::make_unique<StagingLock>(staging);
        if ((*lock)->take())
            return true;
    }
    return false;
}

// The evaluation file's object.
QJsonObject evaluationFile(const HostResultContent &content, const TROVA_MODEL::RunEvaluation &e,
                           qint64 generatedAtUtcMs)
{
    // The times are stored as doubles, JSON's number type; milliseconds since the epoch are far
    // below 2^53, so they stay exact. The project's fingerprint is taken here, on the thread that
    // writes the evaluation.
    return {{fileName(Key::Format), fileName(File::FormatName)},
            {fileName(Key::SchemaVersion), File::SchemaVersion},
            {fileName(Key::ContractVersion), File::ContractVersion},
            {fileName(Key::State), e.warning ? QStringLiteral("warning") : QStringLiteral("ready")},
            {fileName(Key::RunId), content.runId},
            {fileName(Key::GeneratedAtUtcMs), double(generatedAtUtcMs)},
            {fileName(Key::SourceNetFileName), QFileInfo(content.projectPath).fileName()},
            {fileName(Key::SourceNetSha256), projectSha256(content.projectPath)},
            {fileName(Key::SceneName), content.sceneName},
            {fileName(Key::SimulationStartUtcMs), double(content.startUtcMs)},
            {fileName(Key::SimulationEndUtcMs), double(content.endUtcMs)},
            {fileName(Key::Quality), e.quality},
            {fileName(Key::Summary), e.summary},
            {fileName(Key::VehicleItems), e.vehicleItems},
            {fileName(Key::DimensionItems), e.dimensionItems},
            {fileName(Key::EventItems), e.eventItems},
            {fileName(Key::InteractionItems), e.interactionItems},
            {fileName(Key::SceneItems), e.sceneItems},
            {QStringLiteral("weights"), QJsonObject{{QStringLiteral("safety"), content.input.safetyWeight},
                                                     {QStringLiteral("efficiency"), content.input.efficiencyWeight},
                                                     {QStringLiteral("comfort"), content.input.comfortWeight}}}};
}

// The evaluation is worked out meanwhile: only its two files wait for it.
QString writeDirectory(const HostResultContent &content, const std::shared_future<TROVA_MODEL::RunEvaluation> &evaluation,
                       QString *error)
{
    // Gives the empty path that means failure to the caller; `error` may be null.
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QString();
    };
    // A relative path would depend on the process's working directory, so it is refused before
    // anything is created.
    if (content.outputDirectory.isEmpty() || !QDir::isAbsolutePath(content.outputDirectory) || !content.record)
        return fail(QStringLiteral("结果输出目录无效：%1").arg(content.outputDirectory));
    const QString group = QDir::cleanPath(content.outputDirectory) + QLatin1Char('/')
                          + folderName(QFileInfo(content.projectPath).completeBaseName());
    if (!QDir().mkpath(group))
        return fail(QStringLiteral("无法创建结果目录：%1").arg(group));
    // Done before this run's own staging folder exists.
    HostResultFiles::removeAbandonedStaging(content.outputDirectory);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The end of the run in local time, or the present when the end isn't set, then the run's id
    // made fit for a folder name.
    const QString runName = QStringLiteral("%1-%2").arg(
        QDateTime::fromMSecsSinceEpoch(content.endUtcMs > 0 ? content.endUtcMs : now).toString(
            QStringLiteral("yyyyMMdd-HHmmss")),
        folderName(content.runId));
    QString target = group + QLatin1Char('/') + runName;
    // A taken name gets a number: "name", then "name-2", then "name-3".
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = group + QLatin1Char('/') + runName + QStringLiteral("-%1").arg(n);
    // Beside the target, so the closing rename stays within one directory and moves no data.
    const QString staging = group + QLatin1Char('/') + fileName(File::StagingPrefix) + QFileInfo(target).fileName();
    // Kept until the function returns. The lock is on the folder and not on its name, so it
    // outlasts the rename.
    std::unique_ptr<StagingLock> lock;
    if (!makeStaging(staging, &lock))
        return fail(QStringLiteral("无法创建结果目录：%1").arg(staging));

    const auto at = [&staging](const char *name) { return staging + QLatin1Char('/') + fileName(name); };
    const RunRecord &record = *content.record;
    // The vehicle states are most of the bytes: the other files are
    // written beside them.
    using Writing = std::pair<const char *, std::future<bool>>;
    std::vector<Writing> others;
    // The tasks refer to this function's locals, so each must have ended before it returns; the
    // loop that collects them sees to that.
    const auto aside = [&others](const char *name, std::function<bool()> work) {
        others.emplace_back(name, std::async(std::launch::async, std::move(work)));
    };
    aside(File::PedestrianStates, [&] { return writePedestrianStates(at(File::PedestrianStates), record); });
    aside(File::LampStates, [&] { return writeLampStates(at(File::LampStates), record); });
    aside(File::Participants, [&] { return writeWhole(at(File::Participants), participants(content)); });
    aside(File::EgoTrajectory, [&] { return writeVehicleStates(at(File::EgoTrajectory), record, true); });
    aside(File::ObstacleStates, [&] { return writeWhole(at(File::ObstacleStates), obstacleStates(content)); });
    std::promise<QJsonObject> evaluationObject;
    aside(File::Evaluation, [&] {
        const QJsonObject object = evaluationFile(content, evaluation.get(), now);
        // Handed over before the file is written: the report waits for the evaluation but not for
        // the disk, and is made from the very object that goes into the file.
        evaluationObject.set_value(object);
        return writeWhole(at(File::Evaluation), QJsonDocument(object).toJson(QJsonDocument::Indented));
    });
    // A std::function must be copyable and a std::future is not, hence share().
    aside(File::Report, [&, object = evaluationObject.get_future().share()] {
        return writeWhole(at(File::Report), HostResultReport::html(object.get()).toUtf8());
    });
    aside(File::Description,
          [&] { return writeWhole(at(File::Description), HostResultReport::description().toUtf8()); });
    // Runs on this thread while the tasks above are at work.
    const char *failed = writeVehicleStates(at(File::VehicleStates), record, false) ? nullptr : File::VehicleStates;
    for (Writing &writing : others) {
        // get() stands first so that it is called for every task, even after a failure: removing
        // the folder below must not begin while a task still writes into it. The first failure met
        // is the one named.
        if (!writing.second.get() && !failed)
            failed = writing.first;
    }
    if (failed) {
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("结果文件写入失败：%1").arg(fileName(failed)));
    }
    // Each file has been flushed to disk by now, so the final name never stands for files still to
    // be written.
    if (!QDir().rename(staging, target)) {
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("结果目录无法完成：%1").arg(target));
    }
    return target;
}

} // namespace

namespace HostResultFiles {

void removeAbandonedStaging(const QString &outputDirectory)
{
    // QDir takes an empty path for the current directory, which must not be swept.
    if (outputDirectory.isEmpty() || !QDir::isAbsolutePath(outputDirectory))
        return;
    const QDir output(outputDirectory);
    const QString pattern = fileName(File::StagingPrefix) + QLatin1Char('*');
    for (const QString &group : output.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir groupDir(output.filePath(group));
        // Hidden folders are asked for as well, since a listing leaves out names that start with a
        // dot otherwise.
        for (const QString &name : groupDir.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString folder = groupDir.filePath(name);
            // Held through the removal. A writer that has just made this folder and waits in
            // take() gets the lock afterwards, finds the folder gone and makes a new one.
            StagingLock lock(folder);
            if (lock.takeIfFree())
                QDir(folder).removeRecursively();
        }
    }
}

// For an evaluation that is already complete: the future is fulfilled beforehand, so nothing
// waits. The evaluation is written as given; the content's control quality is not added to it
// here.
QString write(const HostResultContent &content, QString *error)
{
    std::promise<TROVA_MODEL::RunEvaluation> known;
    known.set_value(content.evaluation);
    return writeDirectory(content, known.get_future().share(), error);
}

// Works out the evaluation itself and ignores the one in the content. The content is this call's
// own, but its record is only pointed to: it must not be null and must stay alive and unchanged
// until the call returns.
HostResultWritten evaluateAndWrite(HostResultContent content)
{
    const TROVA_MODEL::RunRecord &record = *content.record;
    const TROVA_MODEL::RunEvaluationInput &input = content.input;
    const HostControlQuality &links = content.controlQuality;
    const std::shared_future<TROVA_MODEL::RunEvaluation> evaluation =
        std::async(std::launch::async, [&record, &input, &links] {
            TROVA_MODEL::RunEvaluation e = TROVA_MODEL::evaluateRun(record, input);
            // Added before the future is ready, so the files and the returned evaluation both have
            // it.
            links.addTo(e);
            return e;
        });
    HostResultWritten written;
    written.archivePath = writeDirectory(content, evaluation, &written.error);
    // Given back even when writing failed. If writeDirectory returned early, this waits for the
    // evaluation to finish.
    written.evaluation = evaluation.get();
    return written;
}

} // namespace HostResultFiles
