#include "SqlInsert.h"
#include "SqliteConnection.h"

#include <QSqlError>

namespace TROVA_NET {

SqlInsert::SqlInsert(QSqlDatabase database, const char *sql)
    : mQuery(database)
{
    mPrepared = mQuery.prepare(QString::fromLatin1(sql));
}

bool SqlInsert::run(const QVariantList &values, QString *reason)
{
    if (mPrepared) {
        // A null QString would bind as NULL; text columns hold "" instead.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            mQuery.bindValue(i, v.type() == QVariant::String && v.isNull() ? QVariant(QStringLiteral("")) : v);
        }
        if (mQuery.exec())
            return true;
    }
    *reason = SqliteConnection::reasonOf(mQuery.lastError());
    return false;
}

QVariant idOrNull(qint64 id)
{
    return id ? QVariant(id) : QVariant(QVariant::LongLong);
}

} // namespace TROVA_NET
