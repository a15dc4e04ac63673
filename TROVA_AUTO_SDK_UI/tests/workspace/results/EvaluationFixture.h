#pragma once

#include "TrovaAutoEvaluationDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Evaluation result directories as a host writes them, for the tests of
// the reader and the history.
namespace EvaluationFixture {

// A valid evaluation file of the project file `netFileName`.
inline QJsonObject evaluation(const QString &netFileName = QStringLiteral("demo.trova"),
                              const QString &sha256 = QString())
{
    return {{"format", "TROVA_AUTO_EVALUATION_DIALOG_DATA"},
            {"schemaVersion", 1},
            {"contractVersion", 3},
            {"state", "ready"},
            {"runId", "run-1"},
            {"generatedAtUtcMs", 1700000000000.0},
            {"sourceNetFileName", netFileName},
            {"sourceNetSha256", sha256},
            {"sceneName", "Cut-in"},
            {"simulationStartUtcMs", 1699999990000.0},
            {"simulationEndUtcMs", 1700000000000.0},
            {"quality", QJsonObject{{"level", "good"}}},
            {"summary", QJsonObject{{"score", 87.26}, {"passed", true}, {"judgement", "通过"}}},
            {"vehicleItems", QJsonArray()},
            {"dimensionItems", QJsonArray()},
            {"eventItems", QJsonArray()},
            {"interactionItems", QJsonArray()},
            {"sceneItems", QJsonArray()}};
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The nine files in `directory` (made when missing), the evaluation file
// holding `json` (an object's bytes unless given raw).
inline QString writeResult(const QString &directory, const QJsonObject &json = evaluation(),
                           const QByteArray &raw = QByteArray())
{
    QDir().mkpath(directory);
    for (const QString &name : TrovaAutoEvaluationDirectory::fileNames())
        writeFile(directory + QLatin1Char('/') + name, "x\n");
    writeFile(directory + QStringLiteral("/评价结果.json"), raw.isEmpty() ? QJsonDocument(json).toJson() : raw);
    return QFileInfo(directory).absoluteFilePath();
}

// A helper process holding a lock on `path` until it is killed: "flock"
// (flock) or "lockf" (a POSIX record lock). Started once it holds it.
struct LockHolder
{
    LockHolder(const QString &path, const QString &kind)
    {
        const QString script = QStringLiteral(
            "import fcntl, os, sys, time\n"
            "f = os.open(sys.argv[1], os.O_RDWR if os.path.isfile(sys.argv[1]) else os.O_RDONLY)\n"
            "fcntl.flock(f, fcntl.LOCK_EX) if sys.argv[2] == 'flock' else fcntl.lockf(f, fcntl.LOCK_EX)\n"
            "print('locked', flush=True)\n"
            "time.sleep(60)\n");
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, kind});
        locked = process.waitForReadyRead(10000) && process.readAll().startsWith("locked");
    }
    ~LockHolder()
    {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
    bool locked = false;
};

} // namespace EvaluationFixture
