#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

namespace TROVA_NET {

// What a save writes besides the network, in its transaction: false, with
// the reason, fails the save.
using RoadNetExtraWrite = std::function<bool(QSqlDatabase &database, QString *reason)>;

} // namespace TROVA_NET
