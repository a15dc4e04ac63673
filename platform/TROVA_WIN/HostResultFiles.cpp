/*
 * Evaluates a finished run and stores its result as a folder of CSV, JSON and report files.
 * evaluateAndWrite() computes the evaluation and passes it to write(), which forms every file's
 * bytes in memory, writes them into a staging folder beside the target and renames that folder
 * once all are on disk. A result folder therefore appears under its final name only when complete.
 * The writer holds a lock on its staging folder throughout, which is how removeAbandonedStaging()
 * tells a live writer from one that died.
 */
#include "HostResultFiles.h"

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

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace File = TrovaAutoEvaluationFile;
namespace Key = TrovaAutoEvaluationFile::Key;
using TROVA_MODEL::RunRecord;

namespace {

QString fileName(const char *name)
{
    return QString::fromUtf8(name);
}

// A field as CSV has it: quoted when it holds a separator, quote or break.
QString csv(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too. The text a"b,c becomes "a""b,c".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A file's rows built as UTF-8 bytes straight away: a long run's files hold
// tens of millions of numbers, and formatting them through QString and a
// text stream was most of the wait between a stop and its result.
class CsvBytes
{
public:
    CsvBytes(const char *header, qsizetype rows, qsizetype rowBytes)
    {
        // The estimate only saves regrowing: 1000 rows of 110 bytes reserve 110256, and longer
        // content still fits by growing. The cap keeps the value within the int that reserve() is
        // given here.
        mBytes.reserve(int(qMin<qsizetype>(rows * rowBytes + 256, std::numeric_limits<int>::max() / 2)));
        mBytes += header;
    }

    CsvBytes &operator<<(char c)
    {
        mBytes += c;
        return *this;
    }

    CsvBytes &operator<<(const char *text)
    {
        mBytes += text;
        return *this;
    }

    template<typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    CsvBytes &operator<<(Integer value)
    {
        // A 64-bit integer needs at most 20 characters with its sign, so the buffer cannot run
        // out. A plain char goes to the overload above and is written as a character, not as its
        // code.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        mBytes.append(digits, int(end - digits));
        return *this;
    }

    // Three decimals, as QString::number(value, 'f', 3) writes them (halves
    // away from zero, no "-0.000"); empty when not finite.
    CsvBytes &number(double value)
    {
        // Nothing is appended, but the caller's separators still are, so the row keeps its number
        // of columns.
        if (!std::isfinite(value))
            return *this;
        // Below this limit a sign, 15 digits, the point and three decimals take 20 characters,
        // well inside the buffer further down. Larger values can run to hundreds of digits and
        // need a growing array.
        if (std::abs(value) >= 1e15) {
            mBytes += QByteArray::number(value, 'f', 3);
            return *this;
        }
        // Negative zero compares equal to 0, so the assignment drops its sign, which to_chars
        // would print.
        if (value == 0)
            value = 0;
        // A value exactly halfway between two thousandths is an odd number
        // of sixteenths; to_chars would round it to even.
        const double sixteenths = value * 16;
        // The nudge to the next double away from zero breaks the tie. For example 0.0625 is one
        // sixteenth, an odd count, and comes out as 0.063 instead of 0.062; -0.0625 gives -0.063.
        // 0.125 is two sixteenths, already exact in three decimals, and is left alone.
        if (std::floor(sixteenths) == sixteenths && std::fmod(sixteenths, 2) != 0)
            value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3).ptr;
        mBytes.append(digits, int(end - digits));
        return *this;
    }

    // A text field, quoted as csv() quotes it; each text converted once.
    CsvBytes &field(const QString &text)
    {
        // Type names and colours repeat row after row, so quoting and conversion are paid for once
        // per distinct text. The cache lives as long as this builder.
        auto it = mFields.constFind(text);
        if (it == mFields.cend())
            it = mFields.insert(text, csv(text).toUtf8());
        mBytes += *it;
        return *this;
    }

    // Moves the bytes out without a copy, so it is the last call on a builder.
    QByteArray take() { return std::move(mBytes); }

private:
    QByteArray mBytes;
    QHash<QString, QByteArray> mFields;
};

const char *roleName(RunRecord::Role role)
{
    // With no default case the compiler can warn when a role is added and not handled here; a
    // value outside the enum reads as "network".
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

// Forms two tables from the same records: all vehicles, or the ego vehicles alone with their
// external id and fewer columns. The branches below must follow the header chosen here column by
// column. The ego table passes 0 rows, as their number is not known before the loop, and grows as
// needed.
QByteArray vehicleStates(const RunRecord &record, bool egoOnly)
{
    CsvBytes out(egoOnly ? "timeMs,vehicleId,externalEgoId,routeId,x,y,headingRad,speedMps,accelerationMps2\n"
                         : "timeMs,vehicleId,type,role,routeId,x,y,headingRad,speedMps,accelerationMps2,leaderId,"
                           "leaderGapM,ttcS\n",
                 egoOnly ? 0 : record.vehicles().size(), 110);
    for (const RunRecord::Vehicle &v : record.vehicles()) {
        if (egoOnly && v.role != RunRecord::Role::Ego)
            continue;
        out << v.timeMs << ',' << v.id << ',';
        if (egoOnly)
            out << v.externalEgoId << ',' << v.routeId;
        else
            out.field(v.typeName) << ',' << roleName(v.role) << ',' << v.routeId;
        out << ',';
        out.number(v.x) << ',';
        out.number(v.y) << ',';
        out.number(v.heading) << ',';
        out.number(v.speed) << ',';
        out.number(v.acceleration);
        // An infinite gap or time leaves its field empty: leader 7 with gap 12.5 and no finite ttc
        // ends the row as ",7,12.500,".
        if (!egoOnly) {
            out << ',' << v.leaderId << ',';
            out.number(v.leaderGap) << ',';
            out.number(v.ttc);
        }
        out << '\n';
    }
    return out.take();
}

QByteArray pedestrianStates(const RunRecord &record)
{
    CsvBytes out("timeMs,pedestrianId,type,x,y,headingRad,speedMps,crosswalkId,waiting\n",
                 record.pedestrians().size(), 80);
    for (const RunRecord::Pedestrian &p : record.pedestrians()) {
        out << p.timeMs << ',' << p.id << ',';
        out.field(p.typeName) << ',';
        out.number(p.x) << ',';
        out.number(p.y) << ',';
        out.number(p.heading) << ',';
        // The flag is turned into an int because std::to_chars does not take a bool.
        out.number(p.speed) << ',' << p.crosswalkId << ',' << (p.waiting ? 1 : 0) << '\n';
    }
    return out.take();
}

QByteArray lampStates(const RunRecord &record)
{
    CsvBytes out("timeMs,lampId,kind,colour\n", record.lamps().size(), 30);
    for (const RunRecord::Lamp &l : record.lamps()) {
        out << l.timeMs << ',' << l.id << ',' << (l.crosswalk ? "crosswalk" : "signal") << ',';
        out.field(l.colour) << '\n';
    }
    return out.take();
}

QByteArray obstacleStates(const HostResultContent &content)
{
    CsvBytes out("scene,name,startSec,endSec,polygon\n", content.obstacles.size(), 200);
    for (const auto &[scene, obstacle] : content.obstacles) {
        out.field(scene) << ',';
        out.field(obstacle.name) << ',';
        out.number(obstacle.startSec) << ',';
        // An obstacle with an infinite end gets 1000000000.000, where number() alone would leave
        // the field empty.
        out.number(std::min(obstacle.endSec, 1e9)) << ',';
        // The whole outline is one CSV field, with a space inside a point and a semicolon between
        // points, so it needs no quoting. (0,0) and (2,1.5) give "0.000 0.000;2.000 1.500".
        for (int i = 0; i < obstacle.polygon.size(); ++i) {
            if (i > 0)
                out << ';';
            out.number(obstacle.polygon.at(i).x()) << ' ';
            out.number(obstacle.polygon.at(i).y());
        }
        out << '\n';
    }
    return out.take();
}

// Gives one row per vehicle, in ascending id order because the map is sorted by key. Role, type
// and route come from the vehicle's first record, so later changes do not show.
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
        // Each further record overwrites the time, so this is the last time seen only while the
        // records are in time order.
        it->lastMs = v.timeMs;
    }
    QHash<qint64, TROVA_MODEL::RunEvaluationInput::EgoRoute> routes;
    // If two routes share an id, the later one wins.
    for (const auto &route : content.input.egoRoutes)
        routes.insert(route.routeId, route);
    CsvBytes out("vehicleId,role,type,routeId,routeName,externalEgoId,vehicleName,firstSeenMs,lastSeenMs\n",
                 seen.size(), 80);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const RunRecord::Vehicle &v = it->first;
        const bool ego = v.role == RunRecord::Role::Ego;
        // An unknown route id yields a default route. The names are used for ego vehicles only, so
        // another vehicle on the same route gets empty fields.
        const auto route = routes.value(v.routeId);
        out << v.id << ',' << roleName(v.role) << ',';
        out.field(v.typeName) << ',' << v.routeId << ',';
        out.field(ego ? route.routeName : QString()) << ',' << v.externalEgoId << ',';
        out.field(ego ? route.vehicleName : QString()) << ',' << v.timeMs << ',' << it->lastMs << '\n';
    }
    return out.take();
}

// Hashes the project file as it is on disk at the time of the call, and returns 64 hex digits. The
// result is an empty string when the file cannot be opened or read.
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
    // Dots are stripped after the replacement above, so "../a" becomes ".._a" and then "_a". A
    // name of dots alone ends up empty and falls back to "project".
    while (folder.startsWith(QLatin1Char('.')))
        folder.remove(0, 1);
    return folder.isEmpty() ? QStringLiteral("project") : folder;
}

// One file, locked while written, complete on disk before it is closed.
bool writeLocked(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so an earlier file is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    flock(file.handle(), LOCK_EX);
    // The order matters: write() fills the buffer of QFile, flush() hands it to the system and
    // fsync() waits for the disk. The first failure stops the chain and may leave a partial file,
    // which the caller removes with its folder.
    const bool written = file.write(bytes) == bytes.size() && file.flush() && fsync(file.handle()) == 0;
    flock(file.handle(), LOCK_UN);
    return written;
}

// A staging folder's lock: its writer holds it while it writes, and the
// system lets it go when the writer dies, killed or not. Held while the
// object lives.
class StagingLock
{
public:
    // The lock belongs to this opening of the folder, so two StagingLock objects exclude each
    // other even within one process. O_CLOEXEC keeps a started program from inheriting the
    // descriptor and holding the lock on. If the folder cannot be opened, mFd is negative and both
    // take functions return false.
    explicit StagingLock(const QString &folder)
        : mFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~StagingLock()
    {
        // Closing the descriptor releases the lock.
        if (mFd >= 0)
            ::close(mFd);
    }
    // A copy would close the same descriptor twice and drop the lock while the other object still
    // relies on it.
    StagingLock(const StagingLock &) = delete;
    StagingLock &operator=(const StagingLock &) = delete;

    // Waits for the lock; false when the folder went meanwhile (a sweep
    // took it for abandoned between its making and this).
    bool take()
    {
        struct stat status;
        // The open descriptor still refers to a folder that was removed while waiting; its link
        // count of 0 gives that away.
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
    // A sweep can lock and remove the new folder between mkdir() and take(), in which case it is
    // made again, up to three times in all. A folder that already exists fails at once, since it
    // may belong to another writer. On success *lock holds the lock, and the caller must keep it
    // until the folder has its final name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!QDir().mkdir(staging))
            return false;
        *lock = std::make_unique<StagingLock>(staging);
        if ((*lock)->take())
            return true;
    }
    return false;
}

} // namespace

namespace HostResultFiles {

void removeAbandonedStaging(const QString &outputDirectory)
{
    // A relative or empty path would be resolved against the working directory and sweep folders
    // there.
    if (outputDirectory.isEmpty() || !QDir::isAbsolutePath(outputDirectory))
        return;
    const QDir output(outputDirectory);
    const QString pattern = fileName(File::StagingPrefix) + QLatin1Char('*');
    // Staging folders lie one level down, inside the project folders that write() makes, so all
    // projects under this output are swept.
    for (const QString &group : output.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir groupDir(output.filePath(group));
        for (const QString &name : groupDir.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString folder = groupDir.filePath(name);
            // The lock lasts to the end of this pass and so covers the removal. A writer waiting
            // in take() gets it only afterwards, and then sees that the folder is gone.
            StagingLock lock(folder);
            if (lock.takeIfFree())
                QDir(folder).removeRecursively();
        }
    }
}

QJsonObject evaluationFile(const HostResultContent &content, qint64 generatedAtUtcMs)
{
    const TROVA_MODEL::RunEvaluation &e = content.evaluation;
    // Times are stored as double, which is exact for whole numbers up to 2^53 and so for these
    // milliseconds. content.evaluation must be filled in beforehand, as it is only copied out
    // here.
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

// Returns the path of the finished folder, or an empty string with the reason in *error; `error`
// may be null, and is left untouched on success.
QString write(const HostResultContent &content, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QString();
    };
    if (content.outputDirectory.isEmpty() || !QDir::isAbsolutePath(content.outputDirectory) || !content.record)
        return fail(QStringLiteral("结果输出目录无效：%1").arg(content.outputDirectory));
    // Runs are grouped by project: only the last suffix is cut, so "city.v2.net" goes into
    // "city.v2".
    const QString group = QDir::cleanPath(content.outputDirectory) + QLatin1Char('/')
                          + folderName(QFileInfo(content.projectPath).completeBaseName());
    if (!QDir().mkpath(group))
        return fail(QStringLiteral("无法创建结果目录：%1").arg(group));
    removeAbandonedStaging(content.outputDirectory);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The name carries the run's end in local time, or the present time when no end is set. A run
    // "r7" that ended at 14:25:30 gets a name ending in "-142530-r7".
    const QString runName = QStringLiteral("%1-%2").arg(
        QDateTime::fromMSecsSinceEpoch(content.endUtcMs > 0 ? content.endUtcMs : now).toString(
            QStringLiteral("yyyyMMdd-HHmmss")),
        folderName(content.runId));
    QString target = group + QLatin1Char('/') + runName;
    // When the name is taken, numbers from 2 are tried: with the plain name and "-2" present, the
    // target ends in "-3".
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = group + QLatin1Char('/') + runName + QStringLiteral("-%1").arg(n);
    // Staging sits in the same folder as the target, so the final step is a rename within one
    // directory and not a copy.
    const QString staging = group + QLatin1Char('/') + fileName(File::StagingPrefix) + QFileInfo(target).fileName();
    std::unique_ptr<StagingLock> lock;
    if (!makeStaging(staging, &lock))
        return fail(QStringLiteral("无法创建结果目录：%1").arg(staging));

    // The JSON file and the HTML report are both formed from this one object, so they agree.
    const QJsonObject evaluation = evaluationFile(content, now);
    // All contents are in memory together before the first file is written, which for a long run
    // sets the peak memory use. The staging lock is already held during this time.
    const QList<QPair<const char *, QByteArray>> files{
        {File::VehicleStates, vehicleStates(*content.record, false)},
        {File::PedestrianStates, pedestrianStates(*content.record)},
        {File::LampStates, lampStates(*content.record)},
        {File::ObstacleStates, obstacleStates(content)},
        {File::Participants, participants(content)},
        {File::EgoTrajectory, vehicleStates(*content.record, true)},
        {File::Evaluation, QJsonDocument(evaluation).toJson(QJsonDocument::Indented)},
        {File::Report, HostResultReport::html(evaluation).toUtf8()},
        {File::Description, HostResultReport::description().toUtf8()},
    };
    for (const auto &[name, bytes] : files) {
        if (!writeLocked(staging + QLatin1Char('/') + fileName(name), bytes)) {
            // One failed file discards the whole result; the lock is released after that, when the
            // function returns.
            QDir(staging).removeRecursively();
            return fail(QStringLiteral("结果文件写入失败：%1").arg(fileName(name)));
        }
    }
    // The lock is tied to the opened folder and not to its name, so it holds through the rename
    // and no sweep can step in before it.
    if (!QDir().rename(staging, target)) {
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("结果目录无法完成：%1").arg(target));
    }
    return target;
}

HostResultWritten evaluateAndWrite(HostResultContent content)
{
    HostResultWritten written;
    // content.record must not be null, as the evaluation reads it before write() is reached. The
    // evaluation has to come first because write() stores it.
    content.evaluation = TROVA_MODEL::evaluateRun(*content.record, content.input);
    written.archivePath = write(content, &written.error);
    // Moved only after write() has used it. The caller gets the evaluation even when writing
    // failed, with archivePath empty and the reason in error.
    written.evaluation = std::move(content.evaluation);
    return written;
}

} // namespace HostResultFiles
