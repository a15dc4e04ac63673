#pragma once

#include <QMap>
#include <QString>

namespace Online::Pedestrian {

// One pedestrian composition: its code, name and ratio per pedestrian type.
struct PedestrianComposition
{
    long compositionCode = 0;
    QString compositionName;
    QMap<int,qreal> compositionRatio;
};

} // namespace Online::Pedestrian
