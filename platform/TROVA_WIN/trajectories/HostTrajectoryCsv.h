#pragma once

#include "RoadSceneRoute.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

// Reading a trajectory CSV file: UTF-8 (with or without a byte-order
// mark), comma-separated, fields optionally in double quotes (a comma
// inside is part of the field, two double quotes stand for one), a header
// line first. The file's x and y are the network's own coordinates (the
// axes of its tables, the Python API and the result files), moved only by
// the offsets; every point of an object becomes a recorded point, and
// objects keep the order of their first row.
namespace HostTrajectoryCsv {

// How the file's values are read and moved into the network: which column
// holds each value (keys of TrajectoryWord; empty: not given), the offsets
// (m, s), the heading convention, and the kind of a row without a type.
struct Settings
{
    QHash<QString, QString> fieldMap;
    qreal offsetX = 0;
    qreal offsetY = 0;
    qreal timeOffsetSec = 0;
    QString headingConvention;
    TROVA_NET::RoadParticipantKind defaultKind = TROVA_NET::RoadParticipantKind::Motor;

    bool operator==(const Settings &other) const
    {
        return fieldMap == other.fieldMap && offsetX == other.offsetX && offsetY == other.offsetY
               && timeOffsetSec == other.timeOffsetSec && headingConvention == other.headingConvention
               && defaultKind == other.defaultKind;
    }
};

struct Object
{
    TROVA_NET::RoadParticipantKind kind = TROVA_NET::RoadParticipantKind::Motor;
    QString objectId;
    // In time order, times from the scene's start.
    QVector<TROVA_NET::RoadTimedPoint> points;
    // Metres; 0 when the file gives none.
    qreal length = 0;
    qreal width = 0;
};

// Where a read stands, for another thread to show, and its stop.
struct Progress
{
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesTotal{0};
    std::atomic<bool> cancelled{false};
};

// The objects of the file, or the reason it cannot be imported (a user
// text naming the line or object). The file is read line by line: what is
// held grows with its points, not with its text.
QString read(const QString &path, const Settings &settings, QVector<Object> *objects, Progress *progress = nullptr);

// The text of a read stopped through its progress.
QString cancelledText();

} // namespace HostTrajectoryCsv

// Moved in memory as a list of a file's objects grows, not copied one by one.
Q_DECLARE_TYPEINFO(HostTrajectoryCsv::Object, Q_MOVABLE_TYPE);
