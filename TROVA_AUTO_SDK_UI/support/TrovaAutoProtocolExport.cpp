/*
 * Writes the Markdown description and the schema held in the program's resources into a folder,
 * together with an HTML page rendered from the Markdown. The export loads both resources before it
 * touches the disk, then makes the folder, renders the page and writes the three files. Its early
 * exits go through failure(), so a failed result carries a message and a status but no HTML path.
 * renderProtocolHtml() works on text alone and can be called without an export.
 */
#include "TrovaAutoProtocolExport.h"

#include "TrovaAutoAtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

namespace {

const QString kDescriptionResource = QStringLiteral(":/TrovaAutoUi/protocol/TrovaAutoExternalEgoProtocol.md");
const QString kSchemaResource = QStringLiteral(":/TrovaAutoUi/protocol/TrovaAutoExternalEgo.proto");
const QString kDescriptionFileName = QStringLiteral("TROVA_AUTO_外部主车通信协议.md");
const QString kSchemaFileName = QStringLiteral("TrovaAutoExternalEgo.proto");
const QString kHtmlFileName = QStringLiteral("TROVA_AUTO_外部主车通信协议.html");

const QString kStorageError = QStringLiteral("无法生成通信协议文档，请检查本机存储权限。");

// Inserted right before </head>, so it follows whatever Qt put in the head itself: of two CSS
// rules of equal weight the later one wins.
const QString kHeadFragment = QStringLiteral(
    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
    "<title>TROVA DUDA 外部主车通信协议</title>"
    "<style>body{max-width:1080px;margin:36px auto;padding:0 24px;font-family:'Microsoft YaHei',sans-serif;"
    "line-height:1.7;color:#1f2937}h1,h2,h3{color:#111827}table{border-collapse:collapse;width:100%;"
    "display:block;overflow-x:auto}th,td{border:1px solid #d1d5db;padding:8px 10px;text-align:left}"
    "th{background:#f3f4f6}pre{overflow-x:auto;padding:14px;background:#111827;color:#f9fafb;"
    "border-radius:6px}code{font-family:Consolas,monospace}a{color:#2563eb}</style>");

// A resource that cannot be opened and one with no content both come back empty; the export treats
// either as missing.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TrovaAutoProtocolExportResult failure(const QString &message, const QByteArray &status)
{
    TrovaAutoProtocolExportResult result;
    result.errorMessage = message;
    result.status = status;
    return result;
}

} // namespace

TrovaAutoProtocolExportResult exportExternalEgoProtocol(const QString &directory)
{
    if (directory.trimmed().isEmpty())
        return failure(kStorageError, "write-failed");
    const QByteArray description = readResource(kDescriptionResource);
    const QByteArray schema = readResource(kSchemaResource);
    // Checked before the folder is made, so that missing resources leave no empty folder or
    // partial set behind.
    if (description.isEmpty() || schema.isEmpty())
        return failure(QStringLiteral("通信协议资源缺失，请修复或重新安装 TROVA DUDA。"), "resource-missing");
    const QDir folder(directory);
    // A plain file of that name does not count as an existing folder either; mkpath then fails and
    // the export ends here.
    if (!folder.exists() && !QDir().mkpath(directory))
        return failure(kStorageError, "write-failed");

    const QString html = renderProtocolHtml(QString::fromUtf8(description));
    const QString htmlPath = folder.filePath(kHtmlFileName);
    // Every file is attempted, so one failure does not hold back the others.
    bool written = writeFileAtomically(folder.filePath(kDescriptionFileName), description);
    // The write stands left of && because the operator skips its right side once `written` is
    // false.
    written = writeFileAtomically(folder.filePath(kSchemaFileName), schema) && written;
    written = writeFileAtomically(htmlPath, html.toUtf8()) && written;
    // Files that were written stay in the folder even though the export as a whole is reported as
    // failed.
    if (!written)
        return failure(kStorageError, "write-failed");

    TrovaAutoProtocolExportResult result;
    result.exported = true;
    result.htmlPath = htmlPath;
    result.status = "exported";
    return result;
}

QString renderProtocolHtml(const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    QString html = document.toHtml();
    // indexOf gives -1 when there is no </head>; the page is then returned without the fragment.
    const int headEnd = html.indexOf(QLatin1String("</head>"));
    if (headEnd >= 0)
        html.insert(headEnd, kHeadFragment);
    return html;
}
