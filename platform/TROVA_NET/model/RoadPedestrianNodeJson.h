#pragma once

#include "RoadPedestrianRecords.h"

#include <QString>

namespace TROVA_NET {

// How the file keeps a pedestrian point: its kind as a word ("start",
// "end", "decision") and its settings as one JSON object:
// {"generations": [{"duration", "count", "composition"}],
//  "distributions": [{"duration", "ratios": {"<path id>": ratio}}],
//  "decisions": {"<key>": [distribution, …]}}.
namespace RoadPedestrianNodeJson {

QString kindName(RoadPedestrianNodeKind kind);
bool kindFromName(const QString &name, RoadPedestrianNodeKind *kind);
QString settings(const RoadPedestrianNode &node);
// False, with the node unchanged, for a text that is no such object.
bool readSettings(const QString &text, RoadPedestrianNode *node);

} // namespace RoadPedestrianNodeJson

} // namespace TROVA_NET
