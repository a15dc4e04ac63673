#include "TrovaAutoTrajectoryPreviewRows.h"

#include "TrovaAutoHostProtocol.h"

#include <QHash>
#include <QLineF>

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;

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

QString rowKey(const QString &type, const QString &objectId)
{
    return type + QLatin1Char('\n') + objectId;
}

QString key(const char *name)
{
    return QLatin1String(name);
}

} // namespace

TrovaAutoTrajectoryPreviewRows::TrovaAutoTrajectoryPreviewRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TrovaAutoTrajectoryPreviewRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TrovaAutoTrajectoryPreviewRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= mRows.size())
        return {};
    const Row &row = mRows.at(index.row());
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
    beginResetModel();
    mRows.clear();
    mParticipantKind = summary.value(key(TrajectoryImport::ParticipantKind)).toString();
    mMotorObjectCount = preview.value(key(TrajectoryImport::MotorObjectCount)).toInt();
    mNonMotorObjectCount = preview.value(key(TrajectoryImport::NonMotorObjectCount)).toInt();
    takeObjects(preview.value(key(TrajectoryImport::Objects)).toList());
    takeRecords(preview.value(key(TrajectoryImport::Records)).toList());
    std::stable_sort(mRows.begin(), mRows.end(),
                     [](const Row &a, const Row &b) { return rankOf(a.participantType) < rankOf(b.participantType); });
    endResetModel();
    emit previewChanged();
}

void TrovaAutoTrajectoryPreviewRows::takeObjects(const QVariantList &objects)
{
    mRows.reserve(objects.size());
    for (const QVariant &entry : objects) {
        const QVariantMap object = entry.toMap();
        Row row;
        row.participantType = typeOf(object.value(key(TrajectoryImport::ParticipantType)).toString());
        row.objectId = object.value(key(TrajectoryImport::ObjectId)).toString();
        row.pointCount = object.value(key(TrajectoryImport::PointCount)).toInt();
        row.startTime = object.value(key(TrajectoryImport::FirstTimeMs)).toDouble() / 1000;
        row.endTime = object.value(key(TrajectoryImport::LastTimeMs)).toDouble() / 1000;
        row.pathLength = object.value(key(TrajectoryImport::PathLengthMeters)).toDouble();
        mRows.append(row);
    }
}

// Points grouped by type and object: the count, the first and last time,
// and the straight distances between consecutive points summed.
void TrovaAutoTrajectoryPreviewRows::takeRecords(const QVariantList &records)
{
    QHash<QString, int> rowOf;
    QVector<QPointF> lastPoint(mRows.size());
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        const QString &type = typeOf(record.value(key(TrajectoryImport::ParticipantType)).toString());
        const QString objectId = record.value(key(TrajectoryImport::ObjectId)).toString();
        const QPointF point(record.value(QStringLiteral("x")).toDouble(), record.value(QStringLiteral("y")).toDouble());
        const double time = record.value(key(TrajectoryImport::TimeMs)).toDouble() / 1000;
        const QString groupKey = rowKey(type, objectId);
        auto found = rowOf.constFind(groupKey);
        if (found == rowOf.constEnd()) {
            Row row;
            row.participantType = type;
            row.objectId = objectId;
            row.startTime = time;
            found = rowOf.insert(groupKey, mRows.size());
            mRows.append(row);
            lastPoint.append(point);
        } else {
            mRows[*found].pathLength += QLineF(lastPoint.at(*found), point).length();
            lastPoint[*found] = point;
        }
        Row &row = mRows[*found];
        ++row.pointCount;
        row.endTime = time;
    }
}

QVariantMap TrovaAutoTrajectoryPreviewRows::row(int index) const
{
    QVariantMap map;
    if (index < 0 || index >= mRows.size())
        return map;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(this->index(index), it.key()));
    return map;
}

void TrovaAutoTrajectoryPreviewRows::setMode(int index, const QString &mode)
{
    if (index < 0 || index >= mRows.size() || mRows.at(index).exact == (mode == Exact))
        return;
    mRows[index].exact = mode == Exact;
    emit dataChanged(this->index(index), this->index(index), {ExecutionModeRole});
}

void TrovaAutoTrajectoryPreviewRows::clearModes()
{
    for (int i = 0; i < mRows.size(); ++i)
        setMode(i, Follow);
}

QVariantList TrovaAutoTrajectoryPreviewRows::trajectoryModes(const QString &kind, const QString &omitted) const
{
    QVariantList modes;
    if (kind != mParticipantKind)
        return modes;
    for (const Row &row : mRows) {
        if ((row.exact ? Exact : Follow) == omitted)
            continue;
        modes.append(QVariantMap{{key(TrajectoryImport::ParticipantType), row.participantType},
                                 {key(TrajectoryImport::ObjectId), row.objectId},
                                 {key(TrajectoryImport::ExecutionMode), row.exact ? Exact : Follow}});
    }
    return modes;
}
