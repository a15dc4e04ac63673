#pragma once

#include <QSqlDatabase>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace TROVA_NET {

// One prepared INSERT, run once per row with bound values only. It binds
// through SQLite itself, as Qt's SQLite driver binds them: a scene of many
// routes is millions of rows, and the driver's own layers took a third of
// the time of writing them.
class SqlInsert
{
public:
    SqlInsert(QSqlDatabase database, const char *sql);
    ~SqlInsert();
    SqlInsert(const SqlInsert &) = delete;
    SqlInsert &operator=(const SqlInsert &) = delete;

    // False, with SQLite's reason, when the row cannot be written. A
    // row written as a braced list of values takes no list on the heap.
    bool run(std::initializer_list<QVariant> values, QString *reason);
    bool run(const QVariantList &values, QString *reason);

private:
    template<typename Values>
    bool runRow(const Values &values, QString *reason);
    bool bind(int column, const QVariant &value);

    sqlite3 *mHandle = nullptr;
    sqlite3_stmt *mStatement = nullptr;
    QString mPrepareReason;
};

// An optional reference: NULL for 0.
QVariant idOrNull(qint64 id);

} // namespace TROVA_NET
