#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TROVA_NET {

// The tables of a `.trova` file, as ordered steps: step N turns a database
// of schema version N-1 into one of version N (step 1 makes the first tables
// in an empty database). A new file runs every step; an older file is
// brought up to date by the steps it lacks, on a copy, before it is read.
// A new schema version is one more step at the end.
class RoadNetSchema
{
    Q_DECLARE_TR_FUNCTIONS(RoadNetSchema)

public:
    // The value of the meta key "format".
    static QString formatName();

    // The version after the last step.
    static int currentVersion();

    // The tables a database of that version has, meta among them.
    static QStringList tables(int version);

    // Runs the steps after `fromVersion` on the database, inside the
    // caller's transaction, and records the new version in the meta table
    // (which step 1 makes). False, with SQLite's reason, when a statement
    // fails.
    static bool upgrade(QSqlDatabase database, int fromVersion, QString *reason);
};

} // namespace TROVA_NET
