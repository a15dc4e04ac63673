#pragma once

#include "RoutingFlowRatio.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>

namespace Online {

// The routing flow ratios of one decision point during one time interval.
struct TROVAINTERFACES_EXPORT DecipointFlowRatioByInterval
{
    DecipointFlowRatioByInterval();
    DecipointFlowRatioByInterval(const DecipointFlowRatioByInterval &other);
    DecipointFlowRatioByInterval &operator=(const DecipointFlowRatioByInterval &other);
    ~DecipointFlowRatioByInterval();

    void setRoutingFlowRatios(QList<Online::RoutingFlowRatio> lRoutingFlowRatio);

    long deciPointID = 0;
    long startDateTime = 0;
    long endDateTime = 0;
    QList<Online::RoutingFlowRatio> mlRoutingFlowRatio;
};

} // namespace Online
