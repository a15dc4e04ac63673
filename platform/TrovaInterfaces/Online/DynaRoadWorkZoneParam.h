#pragma once

#include <QList>
#include <QString>

namespace Online {

// A road-work zone on one road: place, extent, speed limit, time window, the
// areas before and after it, the lanes it takes and the signs shown.
struct DynaRoadWorkZoneParam
{
    long id = 0;
    long roadId = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    qreal limitSpeed = 0;
    long startTime = 0;
    long duration = 0;
    qreal upCautionLength = 0;
    qreal upTransitionLength = 0;
    qreal upBufferLength = 0;
    qreal downTransitionLength = 0;
    qreal downTerminationLength = 0;
    QList<int> mlFromLaneNumber;
    QList<int> mlToLaneNumber;
    QList<int> lLogoIndex;
    qint64 createCPUTime = 0;
    bool bGenerateControlArea = false;
};

} // namespace Online
