#pragma once

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoSlicedWalk.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

// The import wizard's result table: one row per object of the host's last
// trajectory preview, motor first, then non-motor, then the rest
// (pedestrians), each in order of first appearance, with the execution
// mode the user chose for it. The rows stay here, read by the table row by
// row: a file of many objects makes no script object per row. A preview of
// more objects than one turn of the window takes is made over later turns:
// meanwhile the table shows no rows (the last preview's are not this one's),
// then the new ones whole.
class TrovaAutoTrajectoryPreviewRows : public QAbstractListModel
{
    Q_OBJECT
    // The import kind the preview answered; the wizard shows the rows only
    // for its own.
    Q_PROPERTY(QString participantKind READ participantKind NOTIFY previewChanged)
    Q_PROPERTY(int count READ count NOTIFY previewChanged)
    Q_PROPERTY(int motorObjectCount READ motorObjectCount NOTIFY previewChanged)
    Q_PROPERTY(int nonMotorObjectCount READ nonMotorObjectCount NOTIFY previewChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        ParticipantTypeRole,
        TypeLabelRole,
        ObjectIdRole,
        PointCountRole,
        PathLengthRole,
        StartTimeRole,
        EndTimeRole,
        ExecutionModeRole
    };

    explicit TrovaAutoTrajectoryPreviewRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString participantKind() const { return mParticipantKind; }
    int count() const { return int(mRows.size()); }
    int motorObjectCount() const { return mMotorObjectCount; }
    int nonMotorObjectCount() const { return mNonMotorObjectCount; }

    // The rows of an import summary's preview (a map per object, or a map
    // per point grouped by object); none when it has no preview. A later
    // summary replaces one whose rows are still being made.
    Q_INVOKABLE void showSummary(const QVariantMap &summary);
    // A row as a map of its roles (empty past the end).
    Q_INVOKABLE QVariantMap row(int index) const;
    Q_INVOKABLE void setMode(int index, const QString &mode);
    // Every row back to "trajectory_follow".
    Q_INVOKABLE void clearModes();
    // {participantType, objectId, executionMode} per row, for the import
    // payload; none when the rows answer another kind than `kind`. Rows of
    // mode `omitted` are left out: the host gives an object it is not told
    // of the payload's own mode, and a file of many objects then sends only
    // those the user changed. Rows still being made are finished first.
    Q_INVOKABLE QVariantList trajectoryModes(const QString &kind, const QString &omitted = QString());

signals:
    void previewChanged();

private:
    struct Row
    {
        QString participantType;
        QString objectId;
        int pointCount = 0;
        double pathLength = 0;
        double startTime = 0;
        double endTime = 0;
        bool exact = false;
    };

    // A preview's rows: motor, non-motor and the rest kept apart while they
    // are made, in order of first appearance within each.
    struct Preview
    {
        QString participantKind;
        int motorObjectCount = 0;
        int nonMotorObjectCount = 0;
        QVariantList objects;
        QVariantList records;
        std::vector<Row> rows[3];
        // Records grouped by type and object: the row of each, by rank and
        // place, and its last point.
        struct Group
        {
            int rank = 0;
            int place = 0;
            QPointF lastPoint;
        };
        QHash<QString, Group> groups;
    };

    void takeObject(const QVariant &entry);
    void takeRecord(const QVariant &entry);
    void show(Preview preview);
    static void release(Preview preview);

    std::vector<Row> mRows;
    QString mParticipantKind;
    int mMotorObjectCount = 0;
    int mNonMotorObjectCount = 0;
    Preview mMaking;
    TrovaAutoSlicedWalk mWalk;
    // An object row's values, read in one pass over its map.
    TrovaAutoProtocolKeys::MapReader<
        TrovaAutoHostProtocol::TrajectoryImport::ParticipantType, TrovaAutoHostProtocol::TrajectoryImport::ObjectId,
        TrovaAutoHostProtocol::TrajectoryImport::PointCount, TrovaAutoHostProtocol::TrajectoryImport::FirstTimeMs,
        TrovaAutoHostProtocol::TrajectoryImport::LastTimeMs, TrovaAutoHostProtocol::TrajectoryImport::PathLengthMeters>
        mObjectReader;
};
