#pragma once

#include <QJsonObject>
#include <QString>

#if defined(TROVASUPPORT_LIBRARY)
#define TROVASUPPORT_EXPORT Q_DECL_EXPORT
#else
#define TROVASUPPORT_EXPORT Q_DECL_IMPORT
#endif

// Where the simulator keeps its files. The base directory is the program's
// folder unless set; the environment variables TROVA_LOG_DIR and
// TROVA_CONFIG_FILE move the log folder and the configuration file.
class TROVASUPPORT_EXPORT FileHelper
{
public:
    static void setBaseDirPath(const QString &path);
    static QString baseDirPath();

    // The application directory, always with a trailing "/".
    static QString appDir();

    // The log directory, or the folder `subDir` inside it. No trailing "/".
    static QString logDir(const QString &subDir);

    // The simulator configuration file: JSON, an object at the top.
    static QString configFilePath();

    // The configuration object; empty when the file is missing or unusable.
    // A file that is no regular file, holds more than 4 MB, cannot be read
    // or does not parse is reported as a warning and never opened or parsed.
    static QJsonObject readConfigFile();
};
