#pragma once

#include "RoadNet.h"
#include "NetObjectLookup.h"

namespace TROVA_NET {

// Inside the signal objects: how a plan changes.

// Tells the run over the network and the plan's object that the plan
// changed.
TROVA_NET_EXPORT void signalPlanChanged(NetObjectLookup &interfaces, const RoadSignalPlan &plan);

// Removes the lamp from the network (RoadNet::removeSignalLamp) and tells
// the run and the objects of the plans whose phases held it; false, with
// the reason in `error`, when the network refuses.
TROVA_NET_EXPORT bool removeSignalLamp(NetObjectLookup &interfaces, qint64 lampId, QString *error = nullptr);

// Hands the plan of that id, as `edit` changes it, to the network; false
// when there is none or the network refuses it.
template<typename Edit>
bool changeSignalPlan(NetObjectLookup &interfaces, qint64 planId, const Edit &edit)
{
    const RoadSignalPlan *plan = interfaces.net().signalPlan(planId);
    if (!plan)
        return false;
    RoadSignalPlan changed = *plan;
    edit(changed);
    const RoadSignalPlan *kept = interfaces.net().updateSignalPlan(changed);
    if (kept)
        signalPlanChanged(interfaces, *kept);
    return kept != nullptr;
}

} // namespace TROVA_NET
