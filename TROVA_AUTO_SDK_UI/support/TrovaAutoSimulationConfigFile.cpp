/*
 * Loads the simulation configuration from JSON and can set a copy of the file aside. read() goes
 * from checks on the path to opening, size, parsing and content, and assigns the target only after
 * the last of them. keepCopy() is independent of it: it looks for a free name in the same folder
 * and leaves the original in place. Both turn away paths for which nonRegularPathKind() gives a
 * kind, and both report through fail().
 */
#include "TrovaAutoSimulationConfigFile.h"

#include "TrovaAutoPathKind.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace TrovaAutoSimulationConfigFile {

namespace {

// Returns false so that a check can set the reason and leave in one statement.
bool fail(QString *errorText, const QString &reason)
{
    if (errorText)
        *errorText = reason;
    return false;
}

} // namespace

bool read(const QString &path, QJsonObject *target, QString *errorText)
{
    // This exit leaves `errorText` as it was, so a caller that passes an empty text can tell an
    // absent file from a rejected one.
    if (!target || path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // A pipe would block the workbench for good.
    const QString kind = nonRegularPathKind(path);
    if (!kind.isEmpty())
        return fail(errorText, QStringLiteral("无法读取仿真配置：它是%1").arg(kind));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(errorText, QStringLiteral("无法读取仿真配置：%1").arg(file.errorString()));
    if (file.size() > MaximumBytes)
        return fail(errorText, QStringLiteral("无法读取仿真配置：文件大于 %1 字节").arg(MaximumBytes));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // For a document that is not an object this is an empty object, so the look-ups are harmless
    // and the verdict can wait for the one condition below.
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QStringLiteral("version"));
    const QString outputDirectory = object.value(QStringLiteral("outputDirectory")).toString();
    // The version is compared as a double, so 1 and 1.0 pass, while 1.5 fails here and the text
    // "1" already fails isDouble().
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !version.isDouble()
        || version.toDouble() != Version || outputDirectory.isEmpty() || !QDir::isAbsolutePath(outputDirectory))
        return fail(errorText, QStringLiteral("仿真配置格式无效，保持默认值：%1").arg(path));
    *target = object;
    return true;
}

QString keepCopy(const QString &path, QString *errorText)
{
    if (!nonRegularPathKind(path).isEmpty() || !QFileInfo(path).isFile()) {
        fail(errorText, QStringLiteral("没有可备份的普通文件"));
        return {};
    }
    const QFileInfo info(path);
    const QString stem =
        QStringLiteral("%1.invalid-%2")
            .arg(info.completeBaseName(), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString copy = info.dir().filePath(stem + QStringLiteral(".json"));
    // The time stamp is only good to the second: a second copy made within it ends in "-2.json", a
    // third in "-3.json".
    for (int number = 2; QFileInfo::exists(copy); ++number)
        copy = info.dir().filePath(QStringLiteral("%1-%2.json").arg(stem).arg(number));
    QFile file(path);
    // QFile::copy does not overwrite, so a file that takes this name after the loop makes the copy
    // fail instead of being replaced.
    if (!file.copy(copy)) {
        fail(errorText, file.errorString());
        return {};
    }
    return copy;
}

} // namespace TrovaAutoSimulationConfigFile
