#pragma once

#include <QJsonObject>
#include <QString>

#include <limits>

// One link (road section) of the network with its geometry in JSON form, as
// NetInterface::updateLink takes it. An infinite coefficient or flow means
// "not given": the network works it out.
struct _Link
{
    long linkID = 0;
    QString linkName;
    long netId = 0;
    long roadId = 0;
    double laneNumber = 0;
    double laneWidth = 0;
    QString laneColor;
    QString linkType;
    double length = 0;
    double curvature = 0;
    double nonLinearCoefficient = std::numeric_limits<double>::infinity();
    double linkSaturationFlow = std::numeric_limits<double>::infinity();
    double linkTrafficFlow = std::numeric_limits<double>::infinity();
    double desiredSpeed = 0;
    double limitSpeed = 0;
    double minSpeed = 0;
    double addValue = std::numeric_limits<double>::infinity();
    bool mbAutoZ = true;
    QJsonObject centerLinePointsJson;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
};
