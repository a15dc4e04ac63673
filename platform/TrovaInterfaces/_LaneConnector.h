#pragma once

#include <QJsonObject>

// The connection of one lane to another inside a connector.
struct _LaneConnector
{
    long laneConnID = 0;
    qreal mrLength = 0;
    int weight = 0;
    QJsonObject centerLinePointsJson;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
};
