#pragma once

#include "DynaRoutingDisTollInfo.h"
#include "IRouting.h"

#include <QList>

namespace Online::TollStation {

// The toll distribution of one routing, which the record does not own.
struct DynaTollDisInfo
{
    IRouting *pIRouting = nullptr;
    QList<Online::TollStation::DynaRoutingDisTollInfo> disTollInfoList;
};

} // namespace Online::TollStation
