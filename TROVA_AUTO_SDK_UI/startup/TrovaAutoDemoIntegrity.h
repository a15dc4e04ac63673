#pragma once

#include <QString>

// Whether a demo still holds the network it was installed from. Demo
// networks are SQLite databases: equal bytes mean unchanged; otherwise the
// rows of every user table are compared, whatever their order in the file
// and its page layout, leaving out SQLite's own tables and "IDGenerater".

// True when the two files hold the same network; a file whose content
// cannot be read counts as changed.
bool demoContentEquals(const QString &currentPath, const QString &referencePath);

// The content digest (64 lowercase hexadecimal characters) of a temporary
// copy of the file, so the file itself is never opened as a database. Empty
// on failure, with the reason in `errorMessage`; empty with no reason for a
// database without user tables.
QString contentDigestOfCopy(const QString &path, QString *errorMessage = nullptr);

// The content digest of the database, opened read-only. Every value is
// written with its type and length, so no two different tables give the
// same input; a table whose name holds a double quote is refused.
QString sqliteContentDigest(const QString &databasePath, QString *errorMessage = nullptr);
