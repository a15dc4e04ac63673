/*
 * Reads one result row by column name, checking the stored type before a value is accepted. Every
 * read finds its column through column(), which refuses once a fault is set, so the first fault
 * stays and the caller can read a whole row before testing ok() once. Nothing clears the fault or
 * the row's id, so each row needs a fresh reader, while the column names are shared between them.
 */
#include "SqlRowReader.h"

#include <QJsonDocument>

#include <limits>
#include <sqlite3.h>

namespace TROVA_NET {

// The pointers belong to SQLite and last no longer than the statement, so the list must not be
// used after it is finalized.
SqlRowReader::ColumnNames SqlRowReader::columnNames(sqlite3_stmt *statement)
{
    ColumnNames names(size_t(sqlite3_column_count(statement)));
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = sqlite3_column_name(statement, int(i));
    return names;
}

// The names are held by reference: the list must outlive the reader.
SqlRowReader::SqlRowReader(sqlite3_stmt *statement, const ColumnNames &columns, const QString &table)
    : mStatement(statement)
    , mColumns(columns)
    , mTable(table)
{
}

qint64 SqlRowReader::id(const char *name)
{
    const int i = column(name);
    if (i < 0)
        return 0;
    const qint64 value = sqlite3_column_int64(mStatement, i);
    // SQLite would convert a stored text '12' to 12 by itself; the type test refuses it instead.
    if (sqlite3_column_type(mStatement, i) != SQLITE_INTEGER || value <= 0) {
        complain(name, tr("a whole number above 0"));
        return 0;
    }
    // Only the column called "id" names the row. Read it first, so that faults in later columns
    // can tell which row they are in; references read through here leave it alone.
    if (qstrcmp(name, "id") == 0)
        mRowId = value;
    return value;
}

qint64 SqlRowReader::optionalId(const char *name)
{
    const int i = column(name);
    // For a value that is not NULL, id() looks the column up again. That search starts just past
    // it and wraps round to it, so the answer is the same.
    return i >= 0 && sqlite3_column_type(mStatement, i) == SQLITE_NULL ? 0 : id(name);
}

qint64 SqlRowReader::wholeNumber(const char *name)
{
    const int i = column(name);
    if (i >= 0 && sqlite3_column_type(mStatement, i) != SQLITE_INTEGER)
        complain(name, tr("a whole number"));
    // A missing column has already set the fault, so an index of -1 never reaches SQLite here.
    return ok() ? sqlite3_column_int64(mStatement, i) : 0;
}

int SqlRowReader::integer(const char *name)
{
    const qint64 value = wholeNumber(name);
    // For example, 2147483648 is a valid whole number for SQLite but one more than a 32-bit int
    // holds; without this test the cast would change it.
    if (ok() && (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())) {
        complain(name, tr("a whole number from %1 to %2")
                           .arg(std::numeric_limits<int>::min())
                           .arg(std::numeric_limits<int>::max()));
        return 0;
    }
    return int(value);
}

qreal SqlRowReader::number(const char *name)
{
    const int i = column(name);
    if (i < 0)
        return 0;
    const int type = sqlite3_column_type(mStatement, i);
    // Integers pass as well: a stored 3 is read as 3.0.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        complain(name, tr("a number"));
        return 0;
    }
    return sqlite3_column_double(mStatement, i);
}

QString SqlRowReader::text(const char *name)
{
    const int i = column(name);
    if (i < 0)
        return {};
    if (sqlite3_column_type(mStatement, i) != SQLITE_TEXT) {
        complain(name, tr("text"));
        return {};
    }
    // The text first, then its length, as SQLite asks.
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(mStatement, i));
    const int bytes = sqlite3_column_bytes(mStatement, i);
    // Most texts of a large network are empty; QString::fromUtf8 would
    // allocate each of them, the shared empty string costs nothing.
    if (bytes == 0)
        return QString(QLatin1String(""));
    // This copies the bytes, so the text stays valid when the statement moves to its next row.
    return QString::fromUtf8(utf8, bytes);
}

QJsonObject SqlRowReader::jsonObject(const char *name)
{
    // What the writer stores for no attributes, by far the most common, is
    // known without making a text of it.
    const int i = column(name);
    // Only the exact two bytes take the short way; "{ }" is parsed below and also gives an empty
    // object. A wrong type or a missing column falls through to text(), which records the fault.
    if (i >= 0 && sqlite3_column_type(mStatement, i) == SQLITE_TEXT) {
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(mStatement, i));
        if (sqlite3_column_bytes(mStatement, i) == 2 && qstrncmp(utf8, "{}", 2) == 0)
            return {};
    }
    const QString source = text(name);
    if (!ok())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(source.toUtf8());
    // Broken JSON, an empty text and an array all end here.
    if (!document.isObject()) {
        complain(name, tr("a JSON object"));
        return {};
    }
    return document.object();
}

int SqlRowReader::oneOf(const char *column, const QStringList &words)
{
    const QString word = text(column);
    const int index = words.indexOf(word);
    if (ok() && index < 0)
        complain(column, tr("one of \"%1\"").arg(words.join(QStringLiteral("\", \""))));
    // With the words "a" and "b", "b" gives 1, while "c" gives 0 and a fault. As 0 also stands for
    // the first word, only ok() tells the two apart.
    return qMax(index, 0);
}

int SqlRowReader::column(const char *name)
{
    if (!ok())
        return -1;
    // Readers mostly take the columns in order: the search starts after
    // the last one found.
    const size_t count = mColumns.size();
    for (size_t k = 0; k < count; ++k) {
        // With 3 columns and the last one just found, the start is 3, and 3 % 3 = 0 goes back to
        // the first. Columns read out of order are still found, at the cost of a longer search.
        const size_t i = (mNextColumn + k) % count;
        if (qstrcmp(mColumns[i], name) == 0) {
            mNextColumn = i + 1;
            return int(i);
        }
    }
    mFault = tr("the %1 table has no column %2.").arg(mTable, QString::fromLatin1(name));
    return -1;
}

void SqlRowReader::complain(const char *column, const QString &expected)
{
    // An id of 0 means that none has been read yet, as id() accepts only numbers above 0.
    mFault = mRowId
                 ? tr("the %1 table has a row (id %2) whose %3 is not %4.")
                       .arg(mTable)
                       .arg(mRowId)
                       .arg(QString::fromLatin1(column), expected)
                 : tr("the %1 table has a row whose %2 is not %3.").arg(mTable, QString::fromLatin1(column), expected);
}

} // namespace TROVA_NET
