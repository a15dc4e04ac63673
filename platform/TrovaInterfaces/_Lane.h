#pragma once

#include <QJsonObject>
#include <QString>

// One lane of a link, as the lane list of NetInterface::updateLink carries it.
struct _Lane
{
    long laneID = 0;
    long linkID = 0;
    int serialNumber = 0;
    double width = 0;
    bool emergencyLane = false;
    QString expectTravelDirection;
    QString actionType;
    QJsonObject centerLinePointsJson;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
};
