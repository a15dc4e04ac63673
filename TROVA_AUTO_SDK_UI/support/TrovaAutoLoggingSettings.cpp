#include "TrovaAutoLoggingSettings.h"

#include "TrovaAutoAtomicFile.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const QString kConfigFileName = QStringLiteral("config.json");
// Far above any real settings file: a device or a huge file put there by
// mistake is not read.
constexpr qint64 kMaxConfigBytes = 4 * 1024 * 1024;

// Only a regular file of a sensible size is opened: opening a named pipe
// would block the user interface for good.
bool isReadableConfigFile(const QFileInfo &info)
{
    QString refusal;
    if (!info.isFile())
        refusal = QStringLiteral("it is not a regular file");
    else if (info.size() > kMaxConfigBytes)
        refusal = QStringLiteral("it is larger than %1 bytes").arg(kMaxConfigBytes);
    if (refusal.isEmpty())
        return true;
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, QStringLiteral("logging.settings"),
                         QStringLiteral("%1 is not read: %2").arg(info.filePath(), refusal));
    return false;
}

// True with the root object when the file parses, or with an empty object
// when there is no file; false when a file is there but cannot be used.
bool readConfigRoot(const QString &path, QJsonObject *root)
{
    *root = QJsonObject();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QFile file(path);
    if (!isReadableConfigFile(info) || !file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxConfigBytes + 1), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *root = document.object();
    return true;
}

} // namespace

QString loggingConfigPath()
{
    if (QCoreApplication::applicationName() == QLatin1String("TROVA DUDA"))
        return joinPath(workspaceFilePath(QStringLiteral("Config")), kConfigFileName);
    return joinPath(runtimeDirectory(), kConfigFileName);
}

QJsonObject readLoggingConfig()
{
    QJsonObject root;
    readConfigRoot(loggingConfigPath(), &root);
    return root;
}

void applyLoggingConfig()
{
    const QJsonObject logging = readLoggingConfig().value(QStringLiteral("logging")).toObject();
    const QJsonValue size = logging.value(QStringLiteral("maximumSizeMb"));
    // A size that is no whole number counts as missing.
    const bool wholeSize = size.isDouble() && size.toDouble() == double(size.toInt());
    TrovaAutoLogger::configure(
        logging.value(QStringLiteral("enabled")).toBool(true),
        TrovaAutoLogger::levelFromName(logging.value(QStringLiteral("minimumLevel")).toString(QStringLiteral("info"))),
        TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(wholeSize ? size.toInt() : 500));
}

bool saveLoggingConfig()
{
    const QString path = loggingConfigPath();
    QJsonObject root;
    if (!readConfigRoot(path, &root))
        return false;
    root.insert(QStringLiteral("logging"),
                QJsonObject{{QStringLiteral("enabled"), TrovaAutoLogger::isEnabled()},
                            {QStringLiteral("minimumLevel"),
                             TrovaAutoLogger::levelName(TrovaAutoLogger::minimumLevel()).toLower()},
                            {QStringLiteral("maximumSizeMb"), TrovaAutoLogger::maximumLogDirectorySizeMb()}});
    return writeFileAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
}
