#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

namespace TROVA_NET {

// One prepared INSERT, run once per row with bound values only.
class SqlInsert
{
public:
    SqlInsert(QSqlDatabase database, const char *sql);
    // False, with SQLite's reason, when the row cannot be written.
    bool run(const QVariantList &values, QString *reason);

private:
    QSqlQuery mQuery;
    bool mPrepared = false;
};

// An optional reference: NULL for 0.
QVariant idOrNull(qint64 id);

} // namespace TROVA_NET
