#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>

namespace TROVA_NET {

// Takes typed values from the current row of a query. SQLite keeps any type
// in any column, so each value is checked; the first that does not fit is
// remembered, naming the table, the row's id when known, and the column.
// Later reads then give zero values.
class SqlRowReader
{
    Q_DECLARE_TR_FUNCTIONS(SqlRowReader)

public:
    SqlRowReader(const QSqlQuery &query, const QString &table);

    // A whole number above 0; the row is then known by it.
    qint64 id(const char *column);
    // Like id(), or 0 for NULL.
    qint64 optionalId(const char *column);
    qint64 wholeNumber(const char *column);
    qreal number(const char *column);
    QString text(const char *column);
    QJsonObject jsonObject(const char *column);

    bool ok() const { return mFault.isEmpty(); }
    QString fault() const { return mFault; }

private:
    QVariant value(const char *column) const;
    void complain(const char *column, const QString &expected);

    const QSqlQuery &mQuery;
    QString mTable;
    qint64 mRowId = 0;
    QString mFault;
};

} // namespace TROVA_NET
