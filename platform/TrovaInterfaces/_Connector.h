#pragma once

#include <QJsonObject>
#include <QString>

#include <limits>

// One connector between links, as NetInterface::updateConnector takes it. An
// infinite curvature or coefficient means "not given".
struct _Connector
{
    long connID = 0;
    long roadId = 0;
    long connAreaId = 0;
    QString connName;
    double length = 0;
    double curvature = std::numeric_limits<double>::infinity();
    double nonLinearCoefficient = std::numeric_limits<double>::infinity();
    QString color;
    double desiredSpeed = 0;
    double limitSpeed = 0;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
    qreal ext1 = 0;
    qreal ext2 = 0;
    int extSize = 0;
};
