#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace TROVA_NET {

// A JSON object as the .trova file keeps it in a text column.
inline QString jsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace TROVA_NET
