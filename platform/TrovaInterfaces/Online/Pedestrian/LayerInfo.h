#pragma once

#include "IPedestrianRegion.h"

#include <QList>
#include <QString>

namespace Online::Pedestrian {

// One layer of the pedestrian network and the regions on it, which the
// record does not own. A new record is the ground layer a network makes
// for its first region: "图层", shown.
struct LayerInfo
{
    long id = 0;
    QString name = QStringLiteral("图层");
    qreal height = 0;
    bool visible = true;
    bool locked = false;
    QList<IPedestrianRegion*> pedestrianRegions;
};

} // namespace Online::Pedestrian
