#pragma once

#include "RoadExternalEgo.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The user's vehicles under test as the workbench sees them, whose items
// the commands read and write (the built-in ones: HostEgoVehicles).
namespace HostEgoRecords {

// A user record's item keys, without the link's state.
QVariantMap item(const TROVA_NET::RoadExternalEgo &ego);

// Reads a create or update payload into `ego` (keeping the id): every key
// must be there with a usable value. False with the reason otherwise; a
// port outside 1..65535 (a missing one included) is refused, never taken
// as 0.
bool read(const QVariantMap &payload, TROVA_NET::RoadExternalEgo *ego, QString *reason);

// Why the name cannot be used (empty, or another vehicle's, letter case and
// blanks aside); empty when it can.
QString nameRefusal(const QList<TROVA_NET::RoadExternalEgo> &egos, const QString &name, qint64 exceptId);

} // namespace HostEgoRecords
