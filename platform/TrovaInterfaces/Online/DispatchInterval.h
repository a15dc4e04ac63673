#pragma once

#include "TrovaInterfacesGlobal.h"
#include "VehiComposition.h"

#include <QList>

namespace Online {

// One departure interval of a dispatch point: the time window, how many
// vehicles of which composition, and whether departure is forced.
struct TROVAINTERFACES_EXPORT DispatchInterval
{
    void setVehicleConsDetails(QList<Online::VehiComposition> lDetail);

    long departureIntervald = 0;
    long dispatchId = 0;
    long fromTime = 0;
    long toTime = 0;
    int vehiCount = 0;
    long vehiConsId = 0;
    bool bForceDeparture = false;
    QList<Online::VehiComposition> mlVehicleConsDetail;
};

} // namespace Online
