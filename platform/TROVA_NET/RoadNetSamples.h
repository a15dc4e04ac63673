#pragma once

#include "TrovaNetGlobal.h"

#include <QString>
#include <QStringList>

namespace TROVA_NET {

class RoadNet;

// Small, complete networks for trying things out and for tests.
namespace RoadNetSamples {

// "straight": one road of two lanes, 200 m long.
// "crossroads": four two-way arms of 150 m meeting at a junction, with
//   connectors for every turn and a signal lamp at the end of every lane
//   that enters the junction.
// "ring": a ring road of four curved sections, joined by connectors.
TROVA_NET_EXPORT QStringList kinds();
TROVA_NET_EXPORT QString description(const QString &kind);

// Replaces `net` by a new network of that kind; false for an unknown kind.
TROVA_NET_EXPORT bool build(const QString &kind, RoadNet &net);

} // namespace RoadNetSamples
} // namespace TROVA_NET
