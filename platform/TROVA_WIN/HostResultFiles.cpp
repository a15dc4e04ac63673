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
#include <QTextStream>

#include <cmath>
#include <sys/file.h>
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
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString number(double value)
{
    return std::isfinite(value) ? QString::number(value, 'f', 3) : QString();
}

QString roleName(RunRecord::Role role)
{
    switch (role) {
    case RunRecord::Role::Ego:
        return QStringLiteral("ego");
    case RunRecord::Role::Background:
        return QStringLiteral("background");
    case RunRecord::Role::Network:
        break;
    }
    return QStringLiteral("network");
}

QByteArray vehicleStates(const RunRecord &record, bool egoOnly)
{
    QString text = egoOnly ? QStringLiteral("timeMs,vehicleId,externalEgoId,routeId,x,y,headingRad,speedMps,"
                                            "accelerationMps2\n")
                           : QStringLiteral("timeMs,vehicleId,type,role,routeId,x,y,headingRad,speedMps,"
                                            "accelerationMps2,leaderId,leaderGapM,ttcS\n");
    QTextStream out(&text);
    for (const RunRecord::Vehicle &v : record.vehicles()) {
        if (egoOnly && v.role != RunRecord::Role::Ego)
            continue;
        out << v.timeMs << ',' << v.id << ',';
        if (egoOnly)
            out << v.externalEgoId << ',' << v.routeId;
        else
            out << csv(v.typeName) << ',' << roleName(v.role) << ',' << v.routeId;
        out << ',' << number(v.x) << ',' << number(v.y) << ',' << number(v.heading) << ',' << number(v.speed) << ','
            << number(v.acceleration);
        if (!egoOnly)
            out << ',' << v.leaderId << ',' << number(v.leaderGap) << ',' << number(v.ttc);
        out << '\n';
    }
    out.flush();
    return text.toUtf8();
}

QByteArray pedestrianStates(const RunRecord &record)
{
    QString text = QStringLiteral("timeMs,pedestrianId,type,x,y,headingRad,speedMps,crosswalkId,waiting\n");
    QTextStream out(&text);
    for (const RunRecord::Pedestrian &p : record.pedestrians())
        out << p.timeMs << ',' << p.id << ',' << csv(p.typeName) << ',' << number(p.x) << ',' << number(p.y) << ','
            << number(p.heading) << ',' << number(p.speed) << ',' << p.crosswalkId << ',' << (p.waiting ? 1 : 0)
            << '\n';
    out.flush();
    return text.toUtf8();
}

QByteArray lampStates(const RunRecord &record)
{
    QString text = QStringLiteral("timeMs,lampId,kind,colour\n");
    QTextStream out(&text);
    for (const RunRecord::Lamp &l : record.lamps())
        out << l.timeMs << ',' << l.id << ',' << (l.crosswalk ? "crosswalk" : "signal") << ',' << l.colour << '\n';
    out.flush();
    return text.toUtf8();
}

QByteArray obstacleStates(const HostResultContent &content)
{
    QString text = QStringLiteral("scene,name,startSec,endSec,polygon\n");
    QTextStream out(&text);
    for (const auto &[scene, obstacle] : content.obstacles) {
        QStringList points;
        for (const QPointF &p : obstacle.polygon)
            points << QStringLiteral("%1 %2").arg(number(p.x()), number(p.y()));
        out << csv(scene) << ',' << csv(obstacle.name) << ',' << number(obstacle.startSec) << ','
            << number(std::min(obstacle.endSec, 1e9)) << ',' << csv(points.join(QLatin1Char(';'))) << '\n';
    }
    out.flush();
    return text.toUtf8();
}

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
        it->lastMs = v.timeMs;
    }
    QHash<qint64, TROVA_MODEL::RunEvaluationInput::EgoRoute> routes;
    for (const auto &route : content.input.egoRoutes)
        routes.insert(route.routeId, route);
    QString text = QStringLiteral("vehicleId,role,type,routeId,routeName,externalEgoId,vehicleName,firstSeenMs,lastSeenMs\n");
    QTextStream out(&text);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        const RunRecord::Vehicle &v = it->first;
        const bool ego = v.role == RunRecord::Role::Ego;
        const auto route = routes.value(v.routeId);
        out << v.id << ',' << roleName(v.role) << ',' << csv(v.typeName) << ',' << v.routeId << ','
            << csv(ego ? route.routeName : QString()) << ',' << v.externalEgoId << ','
            << csv(ego ? route.vehicleName : QString()) << ',' << v.timeMs << ',' << it->lastMs << '\n';
    }
    out.flush();
    return text.toUtf8();
}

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
    while (folder.startsWith(QLatin1Char('.')))
        folder.remove(0, 1);
    return folder.isEmpty() ? QStringLiteral("project") : folder;
}

// One file, locked while written, complete on disk before it is closed.
bool writeLocked(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    flock(file.handle(), LOCK_EX);
    const bool written = file.write(bytes) == bytes.size() && file.flush() && fsync(file.handle()) == 0;
    flock(file.handle(), LOCK_UN);
    return written;
}

} // namespace

namespace HostResultFiles {

QJsonObject evaluationFile(const HostResultContent &content, qint64 generatedAtUtcMs)
{
    const TROVA_MODEL::RunEvaluation &e = content.evaluation;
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

QString write(const HostResultContent &content, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QString();
    };
    if (content.outputDirectory.isEmpty() || !QDir::isAbsolutePath(content.outputDirectory) || !content.record)
        return fail(QStringLiteral("结果输出目录无效：%1").arg(content.outputDirectory));
    const QString group = QDir::cleanPath(content.outputDirectory) + QLatin1Char('/')
                          + folderName(QFileInfo(content.projectPath).completeBaseName());
    if (!QDir().mkpath(group))
        return fail(QStringLiteral("无法创建结果目录：%1").arg(group));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString runName = QStringLiteral("%1-%2").arg(
        QDateTime::fromMSecsSinceEpoch(content.endUtcMs > 0 ? content.endUtcMs : now).toString(
            QStringLiteral("yyyyMMdd-HHmmss")),
        folderName(content.runId));
    QString target = group + QLatin1Char('/') + runName;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = group + QLatin1Char('/') + runName + QStringLiteral("-%1").arg(n);
    const QString staging = group + QLatin1Char('/') + fileName(File::StagingPrefix) + QFileInfo(target).fileName();
    if (!QDir().mkdir(staging))
        return fail(QStringLiteral("无法创建结果目录：%1").arg(staging));

    const QJsonObject evaluation = evaluationFile(content, now);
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
            QDir(staging).removeRecursively();
            return fail(QStringLiteral("结果文件写入失败：%1").arg(fileName(name)));
        }
    }
    if (!QDir().rename(staging, target)) {
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("结果目录无法完成：%1").arg(target));
    }
    return target;
}

HostResultWritten evaluateAndWrite(HostResultContent content)
{
    HostResultWritten written;
    content.evaluation = TROVA_MODEL::evaluateRun(*content.record, content.input);
    written.archivePath = write(content, &written.error);
    written.evaluation = std::move(content.evaluation);
    return written;
}

} // namespace HostResultFiles
