#pragma once

// The probe module binds its own host classes over trovaauto's.
#include <trovaauto/global.h>

#include "ProbeArguments.h"
#include "ProbeAutoHost.h"
#include "ProbeConverters.h"
#include "ProbeFacilityHost.h"
#include "ProbeHostClasses.h"
#include "ProbeHost.h"
#include "ProbeNetwork.h"
#include "ProbeNetworkHost.h"
#include "ProbePedestrianHost.h"
#include "ProbePluginHost.h"
#include "ProbeRecord.h"
#include "ProbeValueHost.h"
#include "ProbeVehicleHost.h"
#include "ProbeSensor.h"
#include "ProbeSimulation.h"
#include "ProbeSpace.h"
