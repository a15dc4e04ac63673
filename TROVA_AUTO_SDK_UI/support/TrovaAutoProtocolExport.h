#pragma once

#include <QByteArray>
#include <QString>

// The outcome of writing the external-ego protocol documents.
struct TrovaAutoProtocolExportResult
{
    bool exported = false;
    QString htmlPath;
    QString errorMessage;
    QByteArray status; // "exported", "write-failed" or "resource-missing"
};

// Writes the description (.md), the schema (.proto) and the description
// rendered to HTML from the resources into `directory`, replacing earlier files.
TrovaAutoProtocolExportResult exportExternalEgoProtocol(const QString &directory);

// GitHub-flavoured Markdown to HTML, with the page's viewport, title and
// style sheet put into its head.
QString renderProtocolHtml(const QString &markdown);
