#pragma once

#include "IPedestrianRegion.h"

#include <QList>
#include <QString>

namespace Online::Pedestrian {

// One layer of the pedestrian network and the regions on it, which the
// record does not own.
struct LayerInfo
{
    long id = 0;
    QString name;
    qreal height = 0;
    bool visible = false;
    bool locked = false;
    QList<IPedestrianRegion*> pedestrianRegions;
};

} // namespace Online::Pedestrian
