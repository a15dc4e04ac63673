/*
 * Accepts a result directory whole or not at all: the listing is checked entry by entry, then the
 * evaluation file is read under a size limit, parsed and checked for its keys, and the outputs are
 * assigned after the last check. Whether a result belongs to a project is decided apart from that,
 * from the metadata that read builds. The fingerprint comes in there through a callback, so the
 * caller can put off the hashing or remember its outcome. No state is kept between calls.
 */
#include "TrovaAutoEvaluationDirectory.h"

#include "TrovaAutoEvaluationFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace File = TrovaAutoEvaluationFile;
namespace Key = TrovaAutoEvaluationFile::Key;

namespace {

QString key(const char *name)
{
    return QString::fromUtf8(name);
}

// Text keys read as empty when they hold another type.
QString text(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(key(name));
    return value.isString() ? value.toString() : QString();
}

// JSON numbers are doubles: for an expected 1, the number 1.0 passes, while 1.5 and the text "1"
// do not.
bool isWholeNumber(const QJsonValue &value, int expected)
{
    return value.isDouble() && value.toDouble() == expected;
}

// Milliseconds as a number (rounded) or as a decimal integer text.
qint64 utcMs(const QJsonValue &value)
{
    // 1500.6 becomes 1501, but as a text "1500.6" is no integer and gives 0. Zero stands for
    // unusable, which keysValid refuses by asking for more than 0.
    if (value.isDouble()) {
        const double ms = std::round(value.toDouble());
        return std::isfinite(ms) ? qint64(ms) : 0;
    }
    if (value.isString())
        return value.toString().toLongLong();
    return 0;
}

// Cuts at either separator, whatever the system: "C:\a\b.x" has its last one at index 4 and gives
// "b.x". Without a separator lastIndexOf returns -1, and mid(0) is the whole text.
QString lastPathPart(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The gate for the parsed file: read relies on it and copies the values without testing them
// again. The source file name must be bare, so a name with a folder in front is refused.
bool keysValid(const QJsonObject &o)
{
    const QString state = text(o, Key::State);
    const QString netFileName = text(o, Key::SourceNetFileName);
    if (text(o, Key::Format) != key(File::FormatName) || !isWholeNumber(o.value(key(Key::SchemaVersion)), File::SchemaVersion)
        || !isWholeNumber(o.value(key(Key::ContractVersion)), File::ContractVersion)
        || (state != QLatin1String("ready") && state != QLatin1String("warning")) || text(o, Key::RunId).isEmpty()
        || utcMs(o.value(key(Key::GeneratedAtUtcMs))) <= 0 || netFileName.isEmpty()
        || lastPathPart(netFileName) != netFileName
        || !TrovaAutoEvaluationDirectory::isSha256HexOrEmpty(text(o, Key::SourceNetSha256))
        || !o.value(key(Key::Quality)).isObject() || !o.value(key(Key::Summary)).isObject())
        return false;
    // The arrays must be there but may be empty.
    for (const char *array : {Key::VehicleItems, Key::DimensionItems, Key::EventItems, Key::InteractionItems,
                              Key::SceneItems}) {
        if (!o.value(key(array)).isArray())
            return false;
    }
    // The mere presence of one of these keys refuses the file, even with a null value. Only the
    // top level of the object is searched.
    for (const char *pathKey : File::PathKeys) {
        if (o.contains(key(pathKey)))
            return false;
    }
    return true;
}

// Absent values stay absent: inserting one would write a null.
void copy(QJsonObject &to, const QString &toKey, const QJsonObject &from, const char *fromKey)
{
    const QJsonValue value = from.value(key(fromKey));
    if (!value.isUndefined())
        to.insert(toKey, value);
}

// At most the limit and one byte: a file growing while read is refused.
bool readEvaluationFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > File::MaxEvaluationBytes)
        return false;
    bytes = file.read(File::MaxEvaluationBytes + 1);
    // A read that fails can return fewer bytes just as the end of the file does, so the error
    // state has to be asked too.
    return bytes.size() <= File::MaxEvaluationBytes && file.error() == QFileDevice::NoError;
}

} // namespace

namespace TrovaAutoEvaluationDirectory {

QStringList fileNames()
{
    QStringList names;
    for (const char *name : File::FileNames)
        names << QString::fromUtf8(name);
    return names;
}

bool read(const QString &directory, QJsonObject *runResult, QJsonObject *displayData, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Gives an empty text for a missing path and resolves links, so the directory may itself be
    // reached through one. The prefix test below compares against this resolved form.
    const QString resolved = QFileInfo(directory).canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isDir())
        return fail(QStringLiteral("评价结果目录不存在。"));
    // Hidden and system entries are listed as well, so that they count as extra files instead of
    // passing unnoticed.
    const QDir dir(resolved);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QStringList names = fileNames();
    // Together with the name test in the loop this proves the set complete: names in a directory
    // are distinct, so the right count with only known names leaves none missing. The message
    // spells out the 9 and must follow the list.
    if (entries.size() != names.size())
        return fail(QStringLiteral("评价结果目录应只包含固定的 9 个文件。"));
    const QString prefix = resolved + QLatin1Char('/');
    for (const QFileInfo &entry : entries) {
        if (!names.contains(entry.fileName(), Qt::CaseSensitive))
            return fail(QStringLiteral("评价结果目录包含非约定文件：%1").arg(entry.fileName()));
        // The prefix ends in a slash, so for /out/run1 a file in /out/run12 does not pass as
        // inside. Empty files are refused too, whichever of the nine they are.
        if (entry.isSymLink() || !entry.isFile() || entry.size() <= 0
            || !entry.canonicalFilePath().startsWith(prefix, Qt::CaseSensitive))
            return fail(QStringLiteral("评价结果文件无效：%1").arg(entry.fileName()));
    }
    QByteArray bytes;
    if (!readEvaluationFile(dir.filePath(QString::fromUtf8(File::Evaluation)), bytes))
        return fail(QStringLiteral("评价结果.json 无法读取或超过大小上限。"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("评价结果.json 不是有效的 JSON 对象。"));
    const QJsonObject file = document.object();
    if (!keysValid(file))
        return fail(QStringLiteral("评价结果.json 的弹窗数据结构或隐私边界无效。"));

    // The metadata names differ from those in the file. matchesProject reads the first two and the
    // history rows read selectedSceneName, so a renamed key has to be changed there as well.
    QJsonObject metadata{{QStringLiteral("sourceNetFileName"), text(file, Key::SourceNetFileName)},
                         {QStringLiteral("sourceNetSha256"), text(file, Key::SourceNetSha256)}};
    copy(metadata, QStringLiteral("selectedSceneName"), file, Key::SceneName);
    copy(metadata, QStringLiteral("simulationStartUtcMs"), file, Key::SimulationStartUtcMs);
    copy(metadata, QStringLiteral("simulationEndUtcMs"), file, Key::SimulationEndUtcMs);
    QJsonObject result{{QStringLiteral("format"), QStringLiteral("TROVA_AUTO_RUN_RESULT")},
                       {QStringLiteral("metadata"), metadata}};
    copy(result, QStringLiteral("resultContractVersion"), file, Key::ContractVersion);
    copy(result, QStringLiteral("runId"), file, Key::RunId);
    copy(result, QStringLiteral("generatedAtUtcMs"), file, Key::GeneratedAtUtcMs);
    copy(result, QStringLiteral("resultQuality"), file, Key::Quality);
    copy(result, QStringLiteral("evaluationSummary"), file, Key::Summary);
    if (runResult)
        *runResult = result;
    // The display data is the file's object unchanged, while the run result is rebuilt from chosen
    // keys.
    if (displayData)
        *displayData = file;
    if (error)
        error->clear();
    return true;
}

bool isSha256HexOrEmpty(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        // toLatin1 gives 0 for a character outside Latin-1, so a full-width digit fails the ranges
        // like any other foreign character.
        const char latin = c.toLatin1();
        if (!((latin >= '0' && latin <= '9') || (latin >= 'a' && latin <= 'f') || (latin >= 'A' && latin <= 'F')))
            return false;
    }
    return true;
}

QString projectSha256(const QString &projectPath, QString *error)
{
    QFile file(projectPath);
    if (projectPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取当前项目以计算 SHA-256：%1").arg(projectPath);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads in pieces of 1 MiB, so a large project is not held in memory whole. A file of 2.5 MiB
    // takes three reads with data and a fourth that returns 0 and ends the loop.
    QByteArray chunk(1048576, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got > 0) {
            hash.addData(chunk.constData(), int(got));
            continue;
        }
        // A return of 0 alone does not prove the end of the file; the hash of a part would look
        // like a valid fingerprint, so the error state is tested before leaving the loop.
        if (got < 0 || file.error() != QFileDevice::NoError) {
            if (error)
                *error = QStringLiteral("读取当前项目失败：%1").arg(file.errorString());
            return {};
        }
        break;
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool matchesProject(const QJsonObject &metadata, const std::function<QString()> &projectSha256,
                    const QString &projectPath)
{
    if (projectPath.isEmpty())
        return false;
    // A scene edited and saved since the run changes the file's content, not
    // the project: its results stay with the file of that name.
    const QString name = lastPathPart(metadata.value(QStringLiteral("sourceNetFileName")).toString());
    // The folder plays no part: /a/Net.x and /b/net.x match, and no hash is computed.
    if (!name.isEmpty() && name.compare(QFileInfo(projectPath).fileName(), Qt::CaseInsensitive) == 0)
        return true;
    const QString recorded = metadata.value(QStringLiteral("sourceNetSha256")).toString();
    // Without a recorded fingerprint no match is possible, so the costly callback is not called.
    if (recorded.size() != 64)
        return false;
    const QString current = projectSha256();
    // A project that could not be read gives an empty fingerprint, which the length test turns
    // into no match.
    return current.size() == 64 && recorded == current;
}

// Either mark is enough; the comparison respects case.
bool isStagingName(const QString &name)
{
    return name.startsWith(QString::fromUtf8(File::StagingPrefix))
           || name.endsWith(QString::fromUtf8(File::StagingSuffix));
}

} // namespace TrovaAutoEvaluationDirectory
