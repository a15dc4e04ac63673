#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

#include <vector>

struct sqlite3_stmt;

namespace TROVA_NET {

// Takes typed values from the current row of a statement, straight from
// SQLite. SQLite keeps any type in any column, so each value is checked; the
// first that does not fit is remembered, naming the table, the row's id when
// known, and the column. Later reads then give zero values.
class SqlRowReader
{
    Q_DECLARE_TR_FUNCTIONS(SqlRowReader)

public:
    // The names of the statement's result columns, taken once for all its
    // rows: looking them up in SQLite for every value would cost more than
    // the values themselves.
    using ColumnNames = std::vector<const char *>;
    static ColumnNames columnNames(sqlite3_stmt *statement);

    SqlRowReader(sqlite3_stmt *statement, const ColumnNames &columns, const QString &table);

    // A whole number above 0; the row is then known by it.
    qint64 id(const char *column);
    // Like id(), or 0 for NULL.
    qint64 optionalId(const char *column);
    qint64 wholeNumber(const char *column);
    // A whole number that an int holds.
    int integer(const char *column);
    qreal number(const char *column);
    QString text(const char *column);
    QJsonObject jsonObject(const char *column);
    // The index of the column's text among `words`; 0 when it is none.
    int oneOf(const char *column, const QStringList &words);

    bool ok() const { return mFault.isEmpty(); }
    QString fault() const { return mFault; }

private:
    // The index of the column in the result, or -1 once the row is at fault
    // or when there is no such column.
    int column(const char *name);
    void complain(const char *column, const QString &expected);

    sqlite3_stmt *mStatement;
    const ColumnNames &mColumns;
    QString mTable;
    qint64 mRowId = 0;
    QString mFault;
    size_t mNextColumn = 0;
};

} // namespace TROVA_NET
