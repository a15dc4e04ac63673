#pragma once

#include "RoadExternalEgo.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The vehicles under test as the workbench sees them: the simulator's own
// four (ids -1 to -4; two driven by the model, two by the keyboard) and the
// user's records, whose items the commands read and write.
namespace HostEgoRecords {

// Manual-drive slot of a built-in vehicle: "A", "B", or empty.
QString manualDriveSlot(qint64 builtinId);
// A built-in's body and limits (ids -1 to -4); the small car for others.
TROVA_NET::RoadExternalEgo builtin(qint64 id);
QVariantList builtinItems();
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
