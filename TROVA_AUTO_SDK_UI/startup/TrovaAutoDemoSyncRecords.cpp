/*
 * Turns the two synchronisation records into compact JSON and back. Each reader clears its output,
 * parses the file through readObject and checks the fields one by one; the first problem ends the
 * read with a message that carries the path. The serialisers only build bytes, so writing them is
 * left to the caller. Key names and the version number are repeated in reader and serialiser and
 * must change together. Use a record only after its reader returned true.
 */
#include "TrovaAutoDemoSyncRecords.h"

#include "TrovaAutoDemoCatalog.h"
#include "TrovaAutoDemoFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Checks by round trip: fromHex skips characters that are not hex digits and toHex writes lower
// case, so a stray character or an upper-case digit such as "AB", which comes back as "ab", makes
// the comparison fail. The Latin-1 comparison catches characters the conversion would have
// replaced.
bool isDigest(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return text.size() == 64 && QString::fromLatin1(bytes) == text && QByteArray::fromHex(bytes).toHex() == bytes;
}

bool hasTrovaSuffix(const QString &name)
{
    return name.endsWith(QStringLiteral(".trova"), Qt::CaseInsensitive);
}

// Reads the file at `path` as a JSON object; false when it cannot be read
// (`readable` false) or holds no object.
bool readObject(const QString &path, QJsonObject *object, bool *readable)
{
    QByteArray bytes;
    *readable = readWholeFile(path, &bytes);
    if (!*readable)
        return false;
    QJsonParseError parseError;
    // After a parse error the document is null and its object empty, so the callers can look up
    // values before they test the result.
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    *object = document.object();
    return parseError.error == QJsonParseError::NoError && document.isObject();
}

} // namespace

bool readDemoStateRecord(const QString &path, TrovaAutoDemoStateRecord *record, QString *errorMessage)
{
    const auto fail = [&](const QString &message) {
        *errorMessage = message.arg(path);
        return false;
    };
    *record = {};
    const QFileInfo info(path);
    // Tested before exists(), which follows links: a link to a missing target would otherwise pass
    // for a missing record and be read as a first run.
    if (info.isSymLink())
        return fail(QStringLiteral("范例同步记录是链接，已拒绝读取：%1"));
    if (!info.exists())
        return true;
    QJsonObject object;
    bool readable = false;
    const bool parsed = readObject(path, &object, &readable);
    if (!readable)
        return fail(QStringLiteral("范例同步记录不可读：%1"));
    const QJsonValue digest = object.value(QStringLiteral("digest"));
    const QJsonValue files = object.value(QStringLiteral("files"));
    // toInt(0) turns a missing version, or one stored as text, into 0, so both are refused along
    // with other versions.
    if (!parsed || object.value(QStringLiteral("version")).toInt(0) != 1 || !digest.isString() || !files.isArray())
        return fail(QStringLiteral("范例同步记录损坏：%1"));
    if (!isDigest(digest.toString()))
        return fail(QStringLiteral("范例同步记录摘要无效：%1"));
    QSet<QString> seen;
    for (const QJsonValue &file : files.toArray()) {
        const QString name = file.toString();
        // Names are compared case-folded because "A.trova" and "a.trova" can be one file on disk;
        // the second of such a pair makes the whole record invalid.
        if (!file.isString() || !isSafeFileName(name) || !hasTrovaSuffix(name) || seen.contains(name.toCaseFolded()))
            return fail(QStringLiteral("范例同步记录包含无效文件名：%1"));
        seen.insert(name.toCaseFolded());
        record->files.append(name);
    }
    // Set only after the last name passed. A read that failed halfway leaves exists false even
    // though files may already hold the earlier names.
    record->exists = true;
    record->digest = digest.toString();
    return true;
}

QByteArray serializeDemoStateRecord(const QString &digest, const QStringList &files)
{
    const QJsonObject object{{QStringLiteral("version"), 1},
                             {QStringLiteral("digest"), digest},
                             {QStringLiteral("files"), QJsonArray::fromStringList(files)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool readDemoPendingRecord(const QString &path, TrovaAutoDemoPendingRecord *record, QString *errorMessage)
{
    const auto fail = [&](const QString &message) {
        *errorMessage = message.arg(path);
        return false;
    };
    *record = {};
    QJsonObject object;
    bool readable = false;
    const bool parsed = readObject(path, &object, &readable);
    // Unlike the state record, this one has no missing case that counts as success: whatever
    // cannot be read is an error.
    if (!readable)
        return fail(QStringLiteral("范例恢复记录不可读：%1"));
    const QJsonValue target = object.value(QStringLiteral("targetDigest"));
    const QJsonValue originals = object.value(QStringLiteral("originals"));
    // The target digest only has to be non-empty text here; the 64-digit form is not required.
    if (!parsed || !target.isString() || target.toString().isEmpty() || !originals.isArray())
        return fail(QStringLiteral("范例恢复记录损坏：%1"));
    QSet<QString> seen;
    for (const QJsonValue &element : originals.toArray()) {
        const QJsonObject original = element.toObject();
        const QString name = original.value(QStringLiteral("name")).toString();
        const QJsonValue existed = original.value(QStringLiteral("existed"));
        // The manifest is accepted beside the networks, but only in this exact spelling, while the
        // .trova suffix may be in either case.
        if (!element.isObject() || !isSafeFileName(name)
            || !(hasTrovaSuffix(name) || name == QLatin1String("manifest.json")) || !existed.isBool()
            || seen.contains(name.toCaseFolded()))
            return fail(QStringLiteral("范例恢复记录包含无效文件名：%1"));
        seen.insert(name.toCaseFolded());
        // Missing or non-numeric permissions become 0, the value also used for a file that did not
        // exist.
        record->originals.append({name, existed.toBool(), original.value(QStringLiteral("permissions")).toInt(0)});
    }
    record->targetDigest = target.toString();
    return true;
}

QByteArray serializeDemoPendingRecord(const TrovaAutoDemoPendingRecord &record)
{
    QJsonArray originals;
    for (const TrovaAutoDemoPriorFile &original : record.originals)
        originals.append(QJsonObject{{QStringLiteral("name"), original.name},
                                     {QStringLiteral("existed"), original.existed},
                                     {QStringLiteral("permissions"), original.permissions}});
    const QJsonObject object{{QStringLiteral("targetDigest"), record.targetDigest},
                             {QStringLiteral("originals"), originals}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
