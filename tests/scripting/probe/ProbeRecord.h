#pragma once

#include <QList>
#include <QMap>
#include <QString>

// A value record with container fields, as the host API's records have.
struct ProbeRecord
{
    QList<int> ids;
    QMap<QString, qreal> weights;
    int count = 0;
};
