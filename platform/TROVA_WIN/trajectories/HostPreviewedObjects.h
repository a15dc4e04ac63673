#pragma once

#include "HostTrajectoryCsv.h"

#include <QDateTime>

// The objects the last preview read, kept for the import that mostly
// follows it with the same file and settings: reading a file of many
// objects a second time was as long as the rest of the import. They are
// handed out only while the file is unchanged (size, modification and
// status change times), so an edit between preview and import is read.
class HostPreviewedObjects
{
public:
    // What tells a file's versions apart; empty for a file that is not there.
    struct File
    {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;

        static File of(const QString &path);
        bool operator==(const File &other) const;
    };

    // Keeps the objects read from `path` when it is still as it was before
    // the read (`before`); a file written meanwhile is read again.
    void keep(const File &before, const HostTrajectoryCsv::Settings &settings,
              const QVector<HostTrajectoryCsv::Object> &objects);
    // The kept objects, once, when they are of this file as it is now and
    // these settings; false (and nothing kept any longer) otherwise.
    bool take(const QString &path, const HostTrajectoryCsv::Settings &settings,
              QVector<HostTrajectoryCsv::Object> *objects);
    void clear();

private:
    File mFile;
    HostTrajectoryCsv::Settings mSettings;
    QVector<HostTrajectoryCsv::Object> mObjects;
};
