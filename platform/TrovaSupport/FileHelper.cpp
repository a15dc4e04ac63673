/*
 * Works out where the simulator's files lie and loads its JSON configuration. The log folder and
 * the configuration file come from environment variables where these are set, otherwise from the
 * base directory, which callers share under a mutex. A missing or unusable configuration yields an
 * empty object, so callers need no error path.
 */
#include "FileHelper.h"

#include "RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Far above any real configuration; a bound, so that a huge or endless file
// (a device given by mistake) cannot take the memory and the time.
constexpr qint64 MaxConfigFileBytes = 4 * 1024 * 1024;

QMutex gBaseDirMutex;
QString gBaseDirPath;

QString withTrailingSlash(QString path)
{
    // Backslashes are turned first, so that "C:\sim\" becomes "C:/sim/" and gets no second slash.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path;
}

QString environmentPath(const char *name)
{
    return QDir::fromNativeSeparators(qEnvironmentVariable(name));
}

} // namespace

void FileHelper::setBaseDirPath(const QString &path)
{
    QMutexLocker lock(&gBaseDirMutex);
    // An empty path clears the setting and brings the fallbacks of baseDirPath() back;
    // withTrailingSlash() would turn it into "/", the root.
    gBaseDirPath = path.isEmpty() ? QString() : withTrailingSlash(path);
}

QString FileHelper::baseDirPath()
{
    {
        QMutexLocker lock(&gBaseDirMutex);
        if (!gBaseDirPath.isEmpty())
            return gBaseDirPath;
    }
    // applicationDirPath() needs an application object; before one exists, the working directory
    // serves.
    if (QCoreApplication::instance())
        return withTrailingSlash(QCoreApplication::applicationDirPath());
    return withTrailingSlash(QDir::currentPath());
}

QString FileHelper::appDir()
{
    return baseDirPath();
}

QString FileHelper::logDir(const QString &subDir)
{
    QString dir = environmentPath("TROVA_LOG_DIR");
    if (dir.isEmpty())
        dir = appDir() + QStringLiteral("logs");
    // "/var/log//" becomes "/var/log", while a lone "/" stays, as chopping it would leave an empty
    // path.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return subDir.isEmpty() ? dir : dir + QLatin1Char('/') + subDir;
}

QString FileHelper::configFilePath()
{
    const QString path = environmentPath("TROVA_CONFIG_FILE");
    return path.isEmpty() ? appDir() + QStringLiteral("trova_config.json") : path;
}

QJsonObject FileHelper::readConfigFile()
{
    const QString path = configFilePath();
    // A missing file is a normal case and gives no warning.
    if (!QFile::exists(path))
        return {};
    QByteArray content;
    QString reason;
    if (!RegularFile::read(path, MaxConfigFileBytes, &content, &reason)) {
        qWarning("TrovaSupport: cannot read the configuration file %s: %s; it is ignored", qUtf8Printable(path),
                 qUtf8Printable(reason));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // Valid JSON may still be an array at the top; the parser then reports no error, and the
    // warning says "no object" instead.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("TrovaSupport: the configuration file %s is not a JSON object (%s at offset %d)",
                 qUtf8Printable(path),
                 qUtf8Printable(error.error != QJsonParseError::NoError ? error.errorString()
                                                                       : QStringLiteral("no object")),
                 error.offset);
        return {};
    }
    return document.object();
}
