#pragma once

// The probe module binds its own host classes over trovaauto's.
#include "ProbeArguments.h"
#include "ProbeAutoHost.h"
#include "ProbeControl.h"
#include "ProbeControlHost.h"
#include "ProbeConverters.h"
#include "ProbeFacilityHost.h"
#include "ProbeHost.h"
#include "ProbeHostClasses.h"
#include "ProbeHostInterfaces.h"
#include "ProbeNetwork.h"
#include "ProbeNetworkHost.h"
#include "ProbePedestrianHost.h"
#include "ProbePedestrianItems.h"
#include "ProbePluginHost.h"
#include "ProbeRecord.h"
#include "ProbeScenes.h"
#include "ProbeSensor.h"
#include "ProbeSimulation.h"
#include "ProbeSimulatorHost.h"
#include "ProbeSpace.h"
#include "ProbeTollParking.h"
#include "ProbeTollParkingHost.h"
#include "ProbeValueHost.h"
#include "ProbeVehicleHost.h"

#include <trovaauto/global.h>
