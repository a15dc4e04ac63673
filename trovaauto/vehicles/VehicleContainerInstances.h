#pragma once

#include <QList>

class IVehicleDrivingTask;

// The container the host's simulation interface hands the driving tasks out
// in, spelled as its converter is registered. Like
// trovaautoContainerInstances it exists for the generator only.
void trovaautoVehicleContainerInstances(QList<IVehicleDrivingTask*>);
