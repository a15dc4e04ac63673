/*
 * Builds the preview table's rows from an import summary and serves them as a list model.
 * showSummary fills mMaking through a sliced walk, with takeObject or takeRecord handling one
 * entry at a time; when the walk ends, show moves the finished rows into mRows in a single model
 * reset. Until then mRows and mMaking are separate, so readers never meet half-made rows. The
 * execution modes live in the rows themselves, so a new preview starts with all of them at follow.
 */
#include "TrovaAutoTrajectoryPreviewRows.h"

#include "TrovaAutoBackgroundRelease.h"

#include <QLineF>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

const QString Motor = QStringLiteral("motor");
const QString NonMotor = QStringLiteral("nonmotor");
const QString Pedestrian = QStringLiteral("pedestrian");
const QString Follow = QLatin1String(TrajectoryWord::TrajectoryFollow);
const QString Exact = QLatin1String(TrajectoryWord::TimestampExact);

// Any other type (or none) is a pedestrian.
const QString &typeOf(const QString &participantType)
{
    return participantType == Motor ? Motor : participantType == NonMotor ? NonMotor : Pedestrian;
}

// The rank is the index into Preview::rows, and so also fixes the order of the three parts in the
// table.
int rankOf(const QString &type)
{
    return type == Motor ? 0 : type == NonMotor ? 1 : 2;
}

QString labelOf(const QString &type)
{
    return type == Motor      ? QStringLiteral("机动车")
           : type == NonMotor ? QStringLiteral("非机动车")
                              : QStringLiteral("行人");
}

// Type and id together identify a row, since the same id may occur under two types: motor 7 and
// pedestrian 7 stay apart.
QString rowKey(const QString &type, const QString &objectId)
{
    return type + QLatin1Char('\n') + objectId;
}

} // namespace

TrovaAutoTrajectoryPreviewRows::TrovaAutoTrajectoryPreviewRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

// A list model has no children, so a valid parent must answer 0.
int TrovaAutoTrajectoryPreviewRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TrovaAutoTrajectoryPreviewRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Row &row = mRows[size_t(index.row())];
    switch (role) {
    case KeyRole:
        return rowKey(row.participantType, row.objectId);
    case ParticipantTypeRole:
        return row.participantType;
    case TypeLabelRole:
        return labelOf(row.participantType);
    case ObjectIdRole:
        return row.objectId;
    case PointCountRole:
        return row.pointCount;
    case PathLengthRole:
        return row.pathLength;
    case StartTimeRole:
        return row.startTime;
    case EndTimeRole:
        return row.endTime;
    case ExecutionModeRole:
        return row.exact ? Exact : Follow;
    }
    return {};
}

// These names are what QML delegates bind to and also the keys of the map that row() returns; a
// renamed one changes both.
QHash<int, QByteArray> TrovaAutoTrajectoryPreviewRows::roleNames() const
{
    return {{KeyRole, "key"},
            {ParticipantTypeRole, "participantType"},
            {TypeLabelRole, "typeLabel"},
            {ObjectIdRole, "objectId"},
            {PointCountRole, "pointCount"},
            {PathLengthRole, "length"},
            {StartTimeRole, "startTime"},
            {EndTimeRole, "endTime"},
            {ExecutionModeRole, "executionMode"}};
}

void TrovaAutoTrajectoryPreviewRows::showSummary(const QVariantMap &summary)
{
    const QVariantMap preview = summary.value(key(AnswerData::Preview)).toMap();
    // The old walk is stopped before mMaking is replaced, because its steps read and write mMaking
    // by index.
    mWalk.stop();
    release(std::exchange(mMaking, Preview()));
    mMaking.participantKind = summary.value(key(TrajectoryImport::ParticipantKind)).toString();
    mMaking.motorObjectCount = preview.value(key(TrajectoryImport::MotorObjectCount)).toInt();
    mMaking.nonMotorObjectCount = preview.value(key(TrajectoryImport::NonMotorObjectCount)).toInt();
    mMaking.objects = preview.value(key(TrajectoryImport::Objects)).toList();
    mMaking.records = preview.value(key(TrajectoryImport::Records)).toList();
    const int objects = mMaking.objects.size();
    if (objects > 0) {
        // The rows of each rank, as the counts give them (the rest are
        // pedestrians).
        const int motor = std::clamp(mMaking.motorObjectCount, 0, objects);
        // The counts come from the summary and may not fit the list, so each is limited to what is
        // left. With 10 objects and counts of 8 and 5, the reserves are 8, 2 and 0. Without the
        // limit the last difference could be negative and turn into a huge size_t.
        const int nonMotor = std::clamp(mMaking.nonMotorObjectCount, 0, objects - motor);
        mMaking.rows[0].reserve(size_t(motor));
        mMaking.rows[1].reserve(size_t(nonMotor));
        mMaking.rows[2].reserve(size_t(objects - motor - nonMotor));
    }
    // One index runs over both lists: with 3 objects and 5 records, 0 to 2 are objects and 3 to 7
    // are records 0 to 4. The walk's end takes mMaking out whole and leaves an empty one behind.
    const bool whole = mWalk.start(
        objects + mMaking.records.size(),
        [this, objects](int i) {
            if (i < objects)
                takeObject(mMaking.objects.at(i));
            else
                takeRecord(mMaking.records.at(i - objects));
        },
        [this](bool) { show(std::exchange(mMaking, Preview())); });
    // The walk goes on in later turns, so the table is emptied now. This also clears
    // mParticipantKind and the counts until the new rows are shown.
    if (!whole)
        show(Preview());
}

// The host has already summed up each object, so one entry makes one row. Times change from
// milliseconds to seconds: 1500 becomes 1.5.
void TrovaAutoTrajectoryPreviewRows::takeObject(const QVariant &entry)
{
    auto &object = mObjectReader;
    object.read(entry);
    Row row;
    row.participantType = typeOf(object.value<TrajectoryImport::ParticipantType>().toString());
    row.objectId = object.value<TrajectoryImport::ObjectId>().toString();
    row.pointCount = object.value<TrajectoryImport::PointCount>().toInt();
    row.startTime = object.value<TrajectoryImport::FirstTimeMs>().toDouble() / 1000;
    row.endTime = object.value<TrajectoryImport::LastTimeMs>().toDouble() / 1000;
    row.pathLength = object.value<TrajectoryImport::PathLengthMeters>().toDouble();
    mMaking.rows[rankOf(row.participantType)].push_back(std::move(row));
}

// Points grouped by type and object: the count, the first and last time,
// and the straight distances between consecutive points summed.
void TrovaAutoTrajectoryPreviewRows::takeRecord(const QVariant &entry)
{
    const QVariantMap record = entry.toMap();
    // The reference is to one of the constants above and not to the temporary string, so it stays
    // valid.
    const QString &type = typeOf(record.value(key(TrajectoryImport::ParticipantType)).toString());
    const QString objectId = record.value(key(TrajectoryImport::ObjectId)).toString();
    const QPointF point(record.value(QStringLiteral("x")).toDouble(), record.value(QStringLiteral("y")).toDouble());
    const double time = record.value(key(TrajectoryImport::TimeMs)).toDouble() / 1000;
    const QString groupKey = rowKey(type, objectId);
    auto group = mMaking.groups.find(groupKey);
    if (group == mMaking.groups.end()) {
        const int rank = rankOf(type);
        Row row;
        row.participantType = type;
        row.objectId = objectId;
        row.startTime = time;
        // The group stores rank and place and not a pointer, because the row vectors move their
        // elements as they grow. Its last point starts as this same point, so the first distance
        // added is 0.
        group = mMaking.groups.insert(groupKey, {rank, int(mMaking.rows[rank].size()), point});
        mMaking.rows[rank].push_back(row);
    }
    Row &row = mMaking.rows[group->rank][group->place];
    // Points (0,0), (3,4) and (3,10) add 0, 5 and 6, giving a length of 11. The last point must be
    // replaced after the distance is taken, not before.
    row.pathLength += QLineF(group->lastPoint, point).length();
    group->lastPoint = point;
    ++row.pointCount;
    row.endTime = time;
}

// The rows of a preview shown in one reset, motor first, then non-motor,
// then the rest. The motor rows, often all of them, are taken as they are.
void TrovaAutoTrajectoryPreviewRows::show(Preview preview)
{
    std::vector<Row> rows = std::move(preview.rows[0]);
    for (std::vector<Row> *part : {&preview.rows[1], &preview.rows[2]})
        rows.insert(rows.end(), std::make_move_iterator(part->begin()), std::make_move_iterator(part->end()));
    // Rows, kind and counts change together inside the reset, and previewChanged follows once all
    // of them agree. The swap leaves the old rows in the local vector, which frees them on return.
    beginResetModel();
    mRows.swap(rows);
    mParticipantKind = preview.participantKind;
    mMotorObjectCount = preview.motorObjectCount;
    mNonMotorObjectCount = preview.nonMotorObjectCount;
    endResetModel();
    emit previewChanged();
    release(std::move(preview));
}

// The summary's maps, whose last holder this may be, are freed off the
// window's thread.
void TrovaAutoTrajectoryPreviewRows::release(Preview preview)
{
    // The exchange empties the list here, so that the QVariant handed over carries this object's
    // share of the data and nothing is left to free on this thread.
    for (QVariantList *list : {&preview.objects, &preview.records}) {
        QVariant held(std::exchange(*list, QVariantList()));
        TrovaAutoBackgroundRelease::release(std::move(held));
    }
}

QVariantMap TrovaAutoTrajectoryPreviewRows::row(int index) const
{
    QVariantMap map;
    if (index < 0 || index >= count())
        return map;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(this->index(index), it.key()));
    return map;
}

// A mode other than the exact word counts as follow. An index out of range or an unchanged mode
// returns without a signal, so clearModes notifies only for rows that really change.
void TrovaAutoTrajectoryPreviewRows::setMode(int index, const QString &mode)
{
    if (index < 0 || index >= count() || mRows[size_t(index)].exact == (mode == Exact))
        return;
    mRows[size_t(index)].exact = mode == Exact;
    emit dataChanged(this->index(index), this->index(index), {ExecutionModeRole});
}

void TrovaAutoTrajectoryPreviewRows::clearModes()
{
    for (int i = 0; i < count(); ++i)
        setMode(i, Follow);
}

QVariantList TrovaAutoTrajectoryPreviewRows::trajectoryModes(const QString &kind, const QString &omitted)
{
    // Must come before the kind is compared: while rows are still being made mParticipantKind is
    // blank, and the comparison would wrongly give an empty list.
    mWalk.finish();
    QVariantList modes;
    if (kind != mParticipantKind)
        return modes;
    for (const Row &row : mRows) {
        // With trajectory_follow omitted and one of three rows set to exact, only that one row is
        // returned.
        if ((row.exact ? Exact : Follow) == omitted)
            continue;
        modes.append(QVariantMap{{key(TrajectoryImport::ParticipantType), row.participantType},
                                 {key(TrajectoryImport::ObjectId), row.objectId},
                                 {key(TrajectoryImport::ExecutionMode), row.exact ? Exact : Follow}});
    }
    return modes;
}
