#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace Online {

// A pedestrian path of a fragment scene: its points, how long it runs and
// how many pedestrians of which composition walk it.
struct DynaPedestrianPathParam
{
    long id = 0;
    QString participantRef;
    QString name;
    QList<QPointF> points;
    int durationSec = 0;
    int pedestrianCount = 0;
    long compositionCode = 0;
};

} // namespace Online
