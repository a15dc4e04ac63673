/*
 * Opens the user manual, the developer manual and the protocol document for QML, answering with
 * empty text on success or a sentence to show the user. The manuals are looked up under the
 * runtime directory, while the protocol is exported anew on each call before it is opened.
 * Outcomes are logged under a category per document.
 */
#include "TrovaAutoUiBridge.h"

#include "TrovaAutoLocalOpen.h"
#include "TrovaAutoProtocolExport.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kUserManualCategory = QStringLiteral("ui.user-manual");
const QString kDeveloperManualCategory = QStringLiteral("ui.developer-manual");
const QString kProtocolCategory = QStringLiteral("ui.external-ego-protocol");

// Used for failures as well, at Info level; where logWarning() follows, the same event also
// appears at Warning level.
void logStatus(const QString &category, const QString &status)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, category, QStringLiteral("status=%1").arg(status));
}

void logWarning(const QString &category, const QString &message)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, category, message);
}

// Builds the path without checking it: "UserManual" gives UserManual/index.html under the runtime
// directory. Callers test that the file exists.
QString manualEntry(const QString &folder)
{
    return QDir(runtimeDirectory()).filePath(folder + QStringLiteral("/index.html"));
}

} // namespace

QString TrovaAutoUiBridge::openUserManual()
{
    const QString entry = manualEntry(QStringLiteral("UserManual"));
    // Tested before opening, so a missing file leads to the reinstall advice and not to the
    // browser advice below.
    if (!QFileInfo(entry).isFile()) {
        logStatus(kUserManualCategory, QStringLiteral("entry-missing"));
        logWarning(kUserManualCategory, QStringLiteral("entry missing"));
        return QStringLiteral("用户手册文件缺失，请修复或重新安装 TROVA DUDA。");
    }
    if (!TrovaAutoLocalOpen::open(entry)) {
        logStatus(kUserManualCategory, QStringLiteral("open-rejected"));
        logWarning(kUserManualCategory, QStringLiteral("open rejected"));
        return TrovaAutoLocalOpen::withLocation(
            QStringLiteral("无法使用系统默认浏览器打开用户手册，请检查默认浏览器设置。"), entry, kUserManualCategory);
    }
    // Says that the open request was accepted, not that a page was shown.
    logStatus(kUserManualCategory, QStringLiteral("open-dispatched"));
    return {};
}

// Takes the same steps as openUserManual(), but logs plain messages with no "status=" lines.
QString TrovaAutoUiBridge::openDeveloperManual()
{
    const QString entry = manualEntry(QStringLiteral("DeveloperManual"));
    if (!QFileInfo(entry).isFile()) {
        logWarning(kDeveloperManualCategory, QStringLiteral("entry missing"));
        return QStringLiteral("二次开发手册文件缺失，请修复或重新安装 TROVA DUDA。");
    }
    if (!TrovaAutoLocalOpen::open(entry)) {
        logWarning(kDeveloperManualCategory, QStringLiteral("open rejected"));
        return TrovaAutoLocalOpen::withLocation(
            QStringLiteral("无法使用系统默认浏览器打开二次开发手册，请检查默认浏览器设置。"), entry, kDeveloperManualCategory);
    }
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, kDeveloperManualCategory, QStringLiteral("open dispatched"));
    return {};
}

QString TrovaAutoUiBridge::openExternalEgoProtocol()
{
    const QString folder = runtimeFilePath(QStringLiteral("Doc"));
    // Without a folder there is nowhere to export to, so this is reported as a failed write before
    // the export is tried.
    if (folder.isEmpty()) {
        logStatus(kProtocolCategory, QStringLiteral("write-failed"));
        return QStringLiteral("无法生成通信协议文档，请检查程序同级 Doc 目录权限。");
    }
    const TrovaAutoProtocolExportResult result = exportExternalEgoProtocol(folder);
    if (!result.exported) {
        logStatus(kProtocolCategory, QString::fromLatin1(result.status));
        // Passed to QML as it is, so the export has to fill it on failure: empty text would read
        // as success.
        return result.errorMessage;
    }
    if (!TrovaAutoLocalOpen::open(result.htmlPath)) {
        logStatus(kProtocolCategory, QStringLiteral("open-rejected"));
        logWarning(kProtocolCategory, QStringLiteral("open rejected"));
        return TrovaAutoLocalOpen::withLocation(
            QStringLiteral("无法使用系统默认浏览器打开通信协议，请检查默认浏览器设置。"), result.htmlPath, kProtocolCategory);
    }
    logStatus(kProtocolCategory, QStringLiteral("open-dispatched"));
    return {};
}
