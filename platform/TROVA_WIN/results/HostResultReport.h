#pragma once

#include <QJsonObject>
#include <QString>

// The human-readable parts of a run's result directory: the report page
// rendered from the evaluation file, and the description of the files.
namespace HostResultReport {

QString html(const QJsonObject &evaluation);
QString description();

} // namespace HostResultReport
