/*
 * Hands a path to the desktop, or words and logs its location for the user when opening is not
 * possible.
 */
#include "TrovaAutoLocalOpen.h"

#include "TrovaAutoLogger.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace TrovaAutoLocalOpen {

bool open(const QString &path)
{
    // True means that the request was accepted, not that the file was shown.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString withLocation(const QString &message, const QString &path, const QString &category)
{
    const QFileInfo info(path);
    const QString place = QDir::toNativeSeparators(info.absoluteFilePath());
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, category, QStringLiteral("location=%1").arg(place));
    // A path where nothing exists is worded as a file.
    const QString where = info.isDir() ? QStringLiteral("文件夹位于：%1") : QStringLiteral("文件位于：%1");
    return message + where.arg(place);
}

} // namespace TrovaAutoLocalOpen
