/*
 * Writes rows through a statement prepared once on the SQLite handle that Qt's connection already
 * holds, so the rows belong to whatever transaction is open on that connection. A run checks the
 * number of values, binds them in order, steps once and resets the statement for the next row. A
 * failed prepare is kept, and its reason is given by each later run.
 */
#include "SqlInsert.h"

#include "SqliteConnection.h"

#include <sqlite3.h>

namespace TROVA_NET {

SqlInsert::SqlInsert(QSqlDatabase database, const char *sql)
    : mHandle(SqliteConnection::handleOf(database))
{
    if (!mHandle) {
        mPrepareReason = SqliteConnection::tr("the database is not open");
        return;
    }
    if (sqlite3_prepare_v2(mHandle, sql, -1, &mStatement, nullptr) != SQLITE_OK) {
        mPrepareReason = SqliteConnection::reasonOf(mHandle);
        sqlite3_finalize(mStatement);
        mStatement = nullptr;
    }
}

SqlInsert::~SqlInsert()
{
    // SQLite wants its statements finalized before their connection closes, so this object must go
    // before the connection does.
    sqlite3_finalize(mStatement);
}

bool SqlInsert::run(std::initializer_list<QVariant> values, QString *reason)
{
    return runRow(values, reason);
}

bool SqlInsert::run(const QVariantList &values, QString *reason)
{
    return runRow(values, reason);
}

template<typename Values>
bool SqlInsert::runRow(const Values &values, QString *reason)
{
    if (!mStatement) {
        *reason = mPrepareReason;
        return false;
    }
    // SQLite keeps bindings across a reset: with three parameters and two values, the third would
    // silently repeat the previous row's value.
    if (int(values.size()) != sqlite3_bind_parameter_count(mStatement)) {
        *reason = SqliteConnection::tr("parameter count mismatch");
        return false;
    }
    int column = 0;
    for (const QVariant &value : values) {
        // SQLite numbers parameters from 1, hence the increment before the call.
        if (!bind(++column, value)) {
            *reason = SqliteConnection::reasonOf(mHandle);
            sqlite3_reset(mStatement);
            return false;
        }
    }
    const int stepped = sqlite3_step(mStatement);
    // The reset's code repeats the step's failure, which is read first.
    if (stepped != SQLITE_DONE)
        *reason = SqliteConnection::reasonOf(mHandle);
    // Needed after success too, as SQLite refuses new bindings on a statement that has been
    // stepped but not reset.
    sqlite3_reset(mStatement);
    return stepped == SQLITE_DONE;
}

// By the value's type, as Qt's driver binds: integers and booleans as
// integers, doubles as reals, bytes as a blob, anything else as its text.
// A null text binds as "", which the text columns hold in its place.
bool SqlInsert::bind(int column, const QVariant &value)
{
    const int type = value.userType();
    if (value.isNull() && type != QMetaType::QString)
        return sqlite3_bind_null(mStatement, column) == SQLITE_OK;
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(mStatement, column, value.toInt()) == SQLITE_OK;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(mStatement, column, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(mStatement, column, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since this local array is gone before the
        // row is stepped.
        return sqlite3_bind_blob(mStatement, column, bytes.constData(), bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QString text = value.toString();
        // The length is in bytes, not characters: "abc" passes 3 * 2 = 6.
        return sqlite3_bind_text16(mStatement, column, text.utf16(), int(text.size()) * int(sizeof(QChar)),
                                   SQLITE_TRANSIENT)
               == SQLITE_OK;
    }
    }
}

QVariant idOrNull(qint64 id)
{
    // The null variant keeps an integer type, so bind() writes NULL for it; 7 is written as 7.
    return id ? QVariant(id) : QVariant(QVariant::LongLong);
}

} // namespace TROVA_NET
