#pragma once

#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>

class QSqlDatabase;

namespace TROVA_NET {

// The tables a plug-in keeps in a network's file, made from its statements
// (by the name it gives each). A statement runs only when it is one single
// CREATE TABLE or CREATE INDEX statement for a table that is not one the
// database held already, the network's own: SQLite's authorizer refuses
// every other action (dropping, attaching, reading or changing the
// network's tables, views, triggers, virtual or temporary tables, pragmas,
// transactions, functions).
class TROVA_NET_EXPORT CustomerTables
{
    Q_DECLARE_TR_FUNCTIONS(CustomerTables)

public:
    // Runs the statements in the order of their names; false, with the
    // refused or failed statement's name and the reason in `reason`, at the
    // first that does not run. The caller's transaction takes back what the
    // others made.
    static bool create(const QSqlDatabase &database, const QMap<QString, QString> &statements, QString *reason);
};

} // namespace TROVA_NET
