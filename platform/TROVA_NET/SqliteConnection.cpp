#include "SqliteConnection.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace TROVA_NET {
namespace {

const QString DriverName = QStringLiteral("QSQLITE");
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

} // namespace TROVA_NET
