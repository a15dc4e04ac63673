#pragma once

// Everything the module binds: the host API headers of the stand-in libraries
// and the module's own declarations. The generator reads this file; each area
// of the module adds the headers it binds.

// core
#include <HostAccessors.h>
#include <LengthConversion.h>
#include <NetItemType.h>
#include <TrovaEnums.h>
#include <TrovaInterface.h>
#include <TrovaPlugin.h>
#include <ValueHolders.h>
#include <VehicleOtherPropertyType.h>
#include "core/ContainerInstances.h"
