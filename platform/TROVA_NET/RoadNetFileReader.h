#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace TROVA_NET {

class RoadNet;
class SqlRowReader;

// Reads one file for RoadNetFile::load.
class RoadNetFileReader
{
    Q_DECLARE_TR_FUNCTIONS(RoadNetFileReader)

public:
    // SQLite's work on a network file (in steps of its virtual machine)
    // grows with the file's size, well below one step per byte; reading gives
    // up beyond this many, so that no file can hold the reader for good.
    static constexpr qint64 DefaultStepsPerByte = 16;

    explicit RoadNetFileReader(const QString &path, qint64 stepsPerByte = DefaultStepsPerByte);
    // The checked network of the file, or false with the reason.
    bool read(RoadNet &net, QString *error);

private:
    using RowHandler = std::function<bool(SqlRowReader &row, QString *reason)>;

    bool checkFile(QString *error) const;
    bool readChecked(QSqlDatabase database, RoadNet &net, QString *error) const;
    // Whether `table` is a table as the writer makes it: no view, virtual
    // table or computed column, which would run a query of the file's own.
    bool checkTable(QSqlDatabase database, const QString &table, QString *error) const;
    bool checkMeta(QSqlDatabase database, QString *error) const;
    bool readContent(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readAttributes(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readLinks(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readLanes(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readConnectors(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readLaneConnectors(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readSignalLamps(QSqlDatabase database, RoadNet &net, QString *error) const;
    // Runs the query and hands each row to `handle` until one fails.
    bool forEachRow(QSqlDatabase database, const QString &table, const QString &sql, const RowHandler &handle,
                    QString *error) const;
    QString notNetwork(const QString &reason) const;
    QString damaged(const QString &reason) const;
    QString unreadable(const QString &reason) const;

    QString mPath;
    qint64 mStepsPerByte;
};

} // namespace TROVA_NET
