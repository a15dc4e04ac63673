#pragma once

#include "DynaPedestrianPathParam.h"
#include "DynaScriptParam.h"
#include "DynaVehiclePathParam.h"

#include <QList>
#include <QString>

namespace Online {

// A fragment scene: the single routings that execute it, its vehicle paths,
// scripts and pedestrian paths.
struct DynaFragmentSceneParam
{
    long id = 0;
    QString name;
    QList<long> executiveSingleRoutingIds;
    long executiveSingleRoutingId = 0;
    QList<Online::DynaVehiclePathParam> vehiclePaths;
    QList<Online::DynaScriptParam> scripts;
    QList<long> pedestrianPathIds;
    QList<Online::DynaPedestrianPathParam> pedestrianPaths;
};

} // namespace Online
