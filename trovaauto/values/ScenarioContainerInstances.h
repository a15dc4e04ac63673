#pragma once

#include <Online/Pedestrian/LayerInfo.h>
#include <Online/Pedestrian/PedestrianComposition.h>
#include <Online/Pedestrian/PedestrianStatus.h>
#include <Online/TollStation/DynaTollDisInfo.h>
#include <Online/TollStation/DynaTollParkingTimeDis.h>

#include <QList>

// The lists of pedestrian and toll-station records that the host API carries
// and no record field holds, spelled as their converters are registered. Like
// trovaautoValueContainerInstances it exists for the generator only.
void trovaautoScenarioContainerInstances(
    QList<Online::Pedestrian::PedestrianStatus>,
    QList<Online::Pedestrian::LayerInfo>,
    QList<Online::Pedestrian::PedestrianComposition>,
    QList<Online::TollStation::DynaTollParkingTimeDis>,
    QList<Online::TollStation::DynaTollDisInfo>);
