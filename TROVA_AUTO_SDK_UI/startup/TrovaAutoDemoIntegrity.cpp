/*
 * Decides whether two demo databases hold the same content, first by their bytes and then by a
 * digest over their rows. demoContentEquals tries the cheap comparison and falls back on
 * contentDigestOfCopy, which copies the file and passes the copy to sqliteContentDigest. There the
 * user tables go through one running hash in name order, each with its rows sorted. An empty
 * digest stands for failure or for a database without user tables, and demoContentEquals treats
 * both as changed.
 */
#include "TrovaAutoDemoIntegrity.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// Numbers the connections; their names are process-wide.
QAtomicInt connectionCounter;

// One field of the digest's input: a type tag, the payload's length and
// the payload, so that no run of fields reads as another.
void appendField(QByteArray &out, char tag, const QByteArray &payload)
{
    // "ab" under tag S is written as S2:ab. The lengths keep neighbours apart: "a" and "bc" give
    // S1:aS2:bc, while "ab" and "c" give S2:abS1:c.
    out += tag;
    out += QByteArray::number(payload.size());
    out += ':';
    out += payload;
}

void appendValue(QByteArray &row, const QVariant &value)
{
    // NULL has its own tag, so it differs from a stored zero: N0: against I1:0.
    if (value.isNull()) {
        appendField(row, 'N', QByteArray());
        return;
    }
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        appendField(row, 'I', QByteArray::number(value.toLongLong()));
        break;
    case QMetaType::Double:
        // Seventeen significant digits are enough to tell any two different doubles apart.
        appendField(row, 'F', QByteArray::number(value.toDouble(), 'g', 17));
        break;
    case QMetaType::QByteArray:
        appendField(row, 'B', value.toByteArray().toHex());
        break;
    default:
        appendField(row, 'S', value.toString().toUtf8());
        break;
    }
}

// Feeds one table into the running hash: its name, then its rows sorted.
bool tableContentDigest(QSqlDatabase &database, const QString &table, QCryptographicHash &hash)
{
    // A quote would end the quoted name, and what follows would run as SQL.
    if (table.contains(QLatin1Char('"')))
        return false;
    QSqlQuery query(database);
    // Rows are read once from first to last, so the query need not cache them.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from \"%1\"").arg(table)))
        return false;
    const int columns = query.record().count();
    if (columns == 0)
        return false;
    QVector<QByteArray> rows;
    while (query.next()) {
        QByteArray row;
        for (int i = 0; i < columns; ++i)
            appendValue(row, query.value(i));
        rows.append(row);
    }
    // next() returns false at the end and also on an error; without this test a table read halfway
    // would pass as complete.
    if (query.lastError().isValid())
        return false;
    // Sorting takes the storage order out of the digest. Equal rows are not merged, so a row
    // stored twice still counts twice.
    std::sort(rows.begin(), rows.end());
    QByteArray input;
    // A table "A" with two rows starts as T1:AC1:2, followed by the two row fields. Name and row
    // count keep the tables apart in the shared hash.
    appendField(input, 'T', table.toUtf8());
    appendField(input, 'C', QByteArray::number(rows.size()));
    for (const QByteArray &row : qAsConst(rows))
        appendField(input, 'R', row);
    hash.addData(input);
    return true;
}

} // namespace

bool demoContentEquals(const QString &currentPath, const QString &referencePath)
{
    QFile current(currentPath);
    QFile reference(referencePath);
    // The sizes are compared before the contents, so files of different length are not hashed
    // here.
    if (current.open(QIODevice::ReadOnly) && reference.open(QIODevice::ReadOnly) && current.size() == reference.size()
        && QCryptographicHash::hash(current.readAll(), QCryptographicHash::Sha256)
               == QCryptographicHash::hash(reference.readAll(), QCryptographicHash::Sha256))
        return true;
    current.close();
    reference.close();

    QString reason;
    const QString referenceDigest = contentDigestOfCopy(referencePath, &reason);
    // An empty digest must end the comparison here; otherwise two unreadable files would compare
    // as equal.
    if (referenceDigest.isEmpty()) {
        qWarning("TROVA DUDA demo reference digest unavailable: %s %s", qUtf8Printable(referencePath),
                 qUtf8Printable(reason));
        return false;
    }
    const QString currentDigest = contentDigestOfCopy(currentPath, &reason);
    if (currentDigest.isEmpty()) {
        qWarning("TROVA DUDA demo content digest unavailable: %s %s", qUtf8Printable(currentPath),
                 qUtf8Printable(reason));
        return false;
    }
    return currentDigest == referenceDigest;
}

QString contentDigestOfCopy(const QString &path, QString *errorMessage)
{
    // The folder and the copy in it are deleted when this object goes out of scope, after the
    // digest call has closed its connection.
    const QTemporaryDir directory;
    if (!directory.isValid()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("无法创建临时目录。");
        return {};
    }
    const QString copy = directory.filePath(QStringLiteral("content.trova"));
    if (!QFile::copy(path, copy)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("无法复制项目文件：%1").arg(path);
        return {};
    }
    return sqliteContentDigest(copy, errorMessage);
}

QString sqliteContentDigest(const QString &databasePath, QString *errorMessage)
{
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("缺少 QSQLITE 驱动，无法比对项目内容。");
        return {};
    }
    // The counter gives each call its own name, the first one ending in 1, so calls that overlap
    // do not replace each other's connection.
    const QString connection = QStringLiteral("trovaautoDemoDigest%1").arg(connectionCounter.fetchAndAddOrdered(1) + 1);
    QString reason;
    QString digest;
    {
        // The database handle and the queries live in this inner block because removeDatabase
        // below expects that no object uses the connection any more.
        QSqlDatabase database = QSqlDatabase::addDatabase(kDriver, connection);
        // Connect options take effect only when set before open().
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        database.setDatabaseName(databasePath);
        QStringList tables;
        if (!database.open()) {
            reason = database.lastError().text();
        } else {
            QSqlQuery query(database);
            // The tables share one running hash, so their order matters; sorting by name makes it
            // independent of the order in which they were created.
            if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
                reason = query.lastError().text();
            } else {
                while (query.next()) {
                    const QString name = query.value(0).toString();
                    if (!name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)
                        && name.compare(QStringLiteral("IDGenerater"), Qt::CaseInsensitive) != 0)
                        tables.append(name);
                }
            }
        }
        // Without user tables the digest stays empty and so does the reason, which is how a caller
        // can tell this case from a failure.
        if (reason.isEmpty() && !tables.isEmpty()) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const bool complete = std::all_of(tables.begin(), tables.end(), [&](const QString &table) {
                return tableContentDigest(database, table, hash);
            });
            if (complete)
                digest = QString::fromLatin1(hash.result().toHex());
            else
                reason = QStringLiteral("读取数据表内容失败：%1").arg(databasePath);
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Written on success too, so an older message in the caller's string is cleared.
    if (errorMessage)
        *errorMessage = reason;
    return digest;
}
