/*
 * Reads the logger's file back as records so that tests can look for one or count it. Nothing is
 * cached: each call parses the whole file again and so sees what has been written to it by then.
 */
#pragma once

#include "TrovaAutoLogger.h"

#include <QFile>
#include <QStringList>
#include <QVector>

// The records the workbench logger wrote in this test process.
struct LogRecord
{
    QString level;
    QString category;
    QString message;

    bool operator==(const LogRecord &other) const
    {
        return level == other.level && category == other.category && message == other.message;
    }
};

inline QVector<LogRecord> readLogRecords()
{
    QVector<LogRecord> records;
    QFile file(TrovaAutoLogger::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The first field is not kept. A line with another number of fields is skipped, so a
        // message that itself holds a tab, making five, does not appear.
        if (fields.size() == 4)
            records.append({fields.at(1), fields.at(2), fields.at(3)});
    }
    return records;
}

inline int countLogRecords(const QString &level, const QString &category, const QString &message)
{
    // The braces build a LogRecord, and operator== wants all three texts to match exactly.
    return readLogRecords().count({level, category, message});
}

inline bool hasLogRecord(const QString &level, const QString &category, const QString &message)
{
    return countLogRecords(level, category, message) > 0;
}

// Qt Test picks this overload up to print records in a failed comparison and releases the text
// with delete[], which fits qstrdup.
inline char *toString(const LogRecord &record)
{
    return qstrdup(qUtf8Printable(QStringLiteral("%1\t%2\t%3").arg(record.level, record.category, record.message)));
}
