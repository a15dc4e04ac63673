#pragma once

#include "OnlineEnums.h"

#include <QString>

namespace Online {

// An autonomous-driving script: its kind, the single routings that run it,
// its participant and its trigger.
struct DynaScriptParam
{
    long id = 0;
    Online::ScriptType scriptType = Online::ScriptType::Null;
    long executiveSingleRoutingId = 0;
    long backgroundSingleRoutingId = 0;
    QString name;
    Online::AutoParticipantKind participantKind = Online::AutoParticipantKind::Ego;
    qreal desiredParamValue = 0;
    Online::TriggerType triggerType = Online::TriggerType::Time;
    Online::DetailTriggerType detailTriggerType = Online::DetailTriggerType::TimeScriptStart;
    qreal triggerValue = 0;
    long dynamicConflictWaypointId = 0;
    bool protectThirdParties = false;
};

} // namespace Online
