/*
 * Wraps one named Qt SQLite connection from registration to removal. The constructor only sets it
 * up; `open` does the opening and reports failures, including a missing driver.
 */
#include "SqliteConnection.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace TROVA_NET {
namespace {

const QString DriverName = QStringLiteral("QSQLITE");
// Qt keeps connections by name and a repeated name would replace the earlier one; the atomic count
// keeps names distinct across threads.
QAtomicInteger<quint64> gConnectionCount;

} // namespace

SqliteConnection::SqliteConnection(const QString &path, Mode mode)
    : mName(QStringLiteral("TROVA_NET.RoadNetFile.%1").arg(++gConnectionCount))
{
    if (!QSqlDatabase::isDriverAvailable(DriverName))
        return;
    mDatabase = QSqlDatabase::addDatabase(DriverName, mName);
    mDatabase.setDatabaseName(path);
    if (mode == Mode::ReadOnly)
        mDatabase.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

SqliteConnection::~SqliteConnection()
{
    if (!mDatabase.isValid())
        return;
    mDatabase.close();
    // Qt wants no database object left on a connection when it is removed, so the member lets go
    // first.
    mDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(mName);
}

bool SqliteConnection::open(QString *error)
{
    if (!mDatabase.isValid()) {
        *error = tr("the SQLite driver of Qt (QSQLITE) is not installed");
        return false;
    }
    if (mDatabase.open())
        return true;
    *error = mDatabase.lastError().text();
    return false;
}

sqlite3 *SqliteConnection::handleOf(const QSqlDatabase &database)
{
    const QVariant handle = database.isOpen() ? database.driver()->handle() : QVariant();
    // The cast below is valid only if the variant really holds this pointer type; a closed
    // database ends here too.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace TROVA_NET
