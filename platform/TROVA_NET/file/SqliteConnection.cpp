/*
 * Gives each object its own named Qt connection to a SQLite file and turns SQLite's errors into
 * translatable reasons. The constructor only registers the connection; open() must succeed before
 * handleOf() has a handle to give. Errors from the raw handle and from Qt's own calls go through
 * the same table, so both read alike.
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
// Qt keeps connections by name, and adding a second under the same name would replace the first.
// The atomic count keeps names distinct even when objects are made on several threads.
QAtomicInteger<quint64> gConnectionCount;

// SQLite's texts for its common primary result codes.
struct CodeReason
{
    int code;
    const char *text;
};
// The texts are only marked for translation here; reasonOfCode() translates them when needed, in
// the language set by then.
const CodeReason CodeReasons[] = {
    {SQLITE_PERM, QT_TRANSLATE_NOOP("SqliteConnection", "access permission denied")},
    {SQLITE_BUSY, QT_TRANSLATE_NOOP("SqliteConnection", "database is locked")},
    {SQLITE_LOCKED, QT_TRANSLATE_NOOP("SqliteConnection", "database table is locked")},
    {SQLITE_NOMEM, QT_TRANSLATE_NOOP("SqliteConnection", "out of memory")},
    {SQLITE_READONLY, QT_TRANSLATE_NOOP("SqliteConnection", "attempt to write a readonly database")},
    {SQLITE_IOERR, QT_TRANSLATE_NOOP("SqliteConnection", "disk I/O error")},
    {SQLITE_CORRUPT, QT_TRANSLATE_NOOP("SqliteConnection", "database disk image is malformed")},
    {SQLITE_FULL, QT_TRANSLATE_NOOP("SqliteConnection", "database or disk is full")},
    {SQLITE_CANTOPEN, QT_TRANSLATE_NOOP("SqliteConnection", "unable to open database file")},
    {SQLITE_TOOBIG, QT_TRANSLATE_NOOP("SqliteConnection", "string or blob too big")},
    {SQLITE_NOTADB, QT_TRANSLATE_NOOP("SqliteConnection", "file is not a database")},
};

// SQLite keeps memory statistics, which nothing here reads, under one lock
// taken for every block it allocates or frees: writing a scene of many
// routes took it millions of times. Set when the library loads, before
// SQLite starts; a process that started it earlier keeps its statistics.
const int memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

QString reasonOfCode(int code, const QString &fallback)
{
    for (const CodeReason &known : CodeReasons) {
        // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266
        // & 0xff = 10, SQLITE_IOERR. A code outside the table, such as a failed constraint, keeps
        // the fallback, which has more detail.
        if (known.code == (code & 0xff))
            return SqliteConnection::tr(known.text);
    }
    return fallback;
}

} // namespace

SqliteConnection::SqliteConnection(const QString &path, Mode mode)
    : mName(QStringLiteral("TROVA_NET.RoadNetFile.%1").arg(++gConnectionCount))
{
    // Without the driver mDatabase stays invalid, which open() reports and the destructor checks.
    if (!QSqlDatabase::isDriverAvailable(DriverName))
        return;
    mDatabase = QSqlDatabase::addDatabase(DriverName, mName);
    mDatabase.setDatabaseName(path);
    // Without this option SQLite would create a missing file instead of failing to open it.
    if (mode == Mode::ReadOnly)
        mDatabase.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

SqliteConnection::~SqliteConnection()
{
    if (!mDatabase.isValid())
        return;
    mDatabase.close();
    // Qt expects no QSqlDatabase to refer to a connection being removed, so the member lets go
    // first. Copies and queries held elsewhere must be gone by now as well.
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
    *error = reasonOf(mDatabase.lastError());
    return false;
}

sqlite3 *SqliteConnection::handleOf(const QSqlDatabase &database)
{
    const QVariant handle = database.isOpen() ? database.driver()->handle() : QVariant();
    // The type name is checked because the cast below is right only for a variant that holds a
    // sqlite3 pointer; another driver's handle gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so its data is the address of a pointer. The handle
    // still belongs to Qt's driver and must not be used after the connection closes.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString SqliteConnection::reasonOf(sqlite3 *handle)
{
    // SQLite keeps only the latest call's error, so ask for the reason before making another call
    // on the handle.
    return reasonOfCode(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
}

QString SqliteConnection::reasonOf(const QSqlError &error)
{
    bool isCode = false;
    // Qt gives the code as text; when that is not a number, Qt's own message is used.
    const int code = error.nativeErrorCode().toInt(&isCode);
    return isCode ? reasonOfCode(code, error.text()) : error.text();
}

} // namespace TROVA_NET
