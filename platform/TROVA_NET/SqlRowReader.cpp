/*
 * Reads columns of a query's current row and checks the type of each value. The typed readers
 * share one fault: once it is set, they return zero or empty values and the first message stays. A
 * caller can therefore read a whole row and ask `ok()` once at the end. The query is held by
 * reference and must outlive the reader.
 */
#include "SqlRowReader.h"

#include <QJsonDocument>

namespace TROVA_NET {
namespace {

// Goes by the type of the value, not its content: 3.0 kept as a real or "3" kept as text is not
// whole.
bool isWhole(const QVariant &v)
{
    return v.type() == QVariant::LongLong || v.type() == QVariant::Int;
}

} // namespace

SqlRowReader::SqlRowReader(const QSqlQuery &query, const QString &table)
    : mQuery(query)
    , mTable(table)
{
}

qint64 SqlRowReader::id(const char *column)
{
    const QVariant v = value(column);
    if (!ok())
        return 0;
    if (!isWhole(v) || v.toLongLong() <= 0) {
        complain(column, tr("a whole number above 0"));
        return 0;
    }
    // Only the column called "id" names the row, so it should be read first for later faults to
    // mention it; a reference to another record leaves it alone.
    if (qstrcmp(column, "id") == 0)
        mRowId = v.toLongLong();
    return v.toLongLong();
}

qint64 SqlRowReader::optionalId(const char *column)
{
    return ok() && value(column).isNull() ? 0 : id(column);
}

qint64 SqlRowReader::wholeNumber(const char *column)
{
    const QVariant v = value(column);
    if (ok() && !isWhole(v))
        complain(column, tr("a whole number"));
    // Asked again because the check just above may have set the fault.
    return ok() ? v.toLongLong() : 0;
}

qreal SqlRowReader::number(const char *column)
{
    const QVariant v = value(column);
    if (ok() && !isWhole(v) && v.type() != QVariant::Double)
        complain(column, tr("a number"));
    return ok() ? v.toDouble() : 0;
}

QString SqlRowReader::text(const char *column)
{
    const QVariant v = value(column);
    // A NULL can arrive as a null variant of string type, so the type alone would let it pass.
    if (ok() && (v.isNull() || v.type() != QVariant::String))
        complain(column, tr("text"));
    return ok() ? v.toString() : QString();
}

QJsonObject SqlRowReader::jsonObject(const char *column)
{
    const QString source = text(column);
    if (!ok())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(source.toUtf8());
    // Text that does not parse gives a document without an object, so broken JSON and arrays are
    // both refused here.
    if (!document.isObject()) {
        complain(column, tr("a JSON object"));
        return {};
    }
    return document.object();
}

QVariant SqlRowReader::value(const char *column) const
{
    return ok() ? mQuery.value(QString::fromLatin1(column)) : QVariant();
}

void SqlRowReader::complain(const char *column, const QString &expected)
{
    mFault = mRowId
                 ? tr("the %1 table has a row (id %2) whose %3 is not %4.")
                       .arg(mTable)
                       .arg(mRowId)
                       .arg(QString::fromLatin1(column), expected)
                 : tr("the %1 table has a row whose %2 is not %3.").arg(mTable, QString::fromLatin1(column), expected);
}

} // namespace TROVA_NET
