/*
 * Reads the packaged release notes and compares version numbers. Loading is all or nothing: file
 * size, JSON form, schema, version and every entry are checked before the caller's text is
 * written. Comparison splits both versions into three numbers with the same strict parser, so a
 * malformed version gets a result of its own instead of an order.
 */
#include "TrovaAutoReleaseNotes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr qint64 kMaximumFileBytes = 262144;
constexpr int kMaximumEntries = 20;
constexpr int kMaximumEntryLength = 1000;

// The three parts of a valid version; false for anything else.
bool versionParts(const QString &version, quint64 parts[3])
{
    static const QRegularExpression pattern(QStringLiteral("^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"));
    const QRegularExpressionMatch match = pattern.match(version);
    if (!match.hasMatch())
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // The pattern sets no limit on digits, so a part above 18446744073709551615 is caught here
        // by the failed conversion.
        parts[i] = match.captured(i + 1).toULongLong(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

namespace TrovaAutoReleaseNotes {

int compareVersions(const QString &left, const QString &right)
{
    quint64 a[3];
    quint64 b[3];
    if (!versionParts(left, a) || !versionParts(right, b))
        return -2;
    // The first differing part decides, as a number: for 1.10.0 against 1.9.5 the majors tie and
    // 10 > 9 gives 1, where a text comparison would put 1.10.0 first.
    for (int i = 0; i < 3; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

bool load(const QString &version, QString *summary)
{
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ReleaseNotes/release-notes.json"));
    // Tested before opening: a pipe there would block the start for good.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0 || info.size() > kMaximumFileBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    // The read is capped as well, so a file that grew after the size test cannot bring in more
    // than the limit.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaximumFileBytes), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject notes = document.object();
    const QJsonValue schema = notes.value(QStringLiteral("schemaVersion"));
    // A schema version stored as the text "1" is refused; it has to be a JSON number.
    const bool schemaOne = schema.isDouble() && schema.toDouble() == 1.0;
    if (!schemaOne || notes.value(QStringLiteral("version")).toString() != version)
        return false;
    const QJsonValue entries = notes.value(QStringLiteral("summary"));
    if (!entries.isArray() || entries.toArray().isEmpty() || entries.toArray().size() > kMaximumEntries)
        return false;
    QStringList lines;
    for (const QJsonValue &entry : entries.toArray()) {
        const QString line = entry.toString().trimmed();
        // Length is measured after trimming, so an entry of blanks counts as empty. One bad entry
        // rejects the notes as a whole.
        if (!entry.isString() || line.isEmpty() || line.size() > kMaximumEntryLength)
            return false;
        lines << line;
    }
    *summary = lines.join(QLatin1Char('\n'));
    return true;
}

} // namespace TrovaAutoReleaseNotes
