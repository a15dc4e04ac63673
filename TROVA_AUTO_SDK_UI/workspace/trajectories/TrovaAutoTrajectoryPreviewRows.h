#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// The import wizard's result table: one row per object of the host's last
// trajectory preview, motor first, then non-motor, then the rest
// (pedestrians), each in order of first appearance, with the execution
// mode the user chose for it. The rows stay here, read by the table row by
// row: a file of many objects makes no script object per row.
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
    // per point grouped by object); none when it has no preview.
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
    // those the user changed.
    Q_INVOKABLE QVariantList trajectoryModes(const QString &kind, const QString &omitted = QString()) const;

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

    void takeObjects(const QVariantList &objects);
    void takeRecords(const QVariantList &records);

    QVector<Row> mRows;
    QString mParticipantKind;
    int mMotorObjectCount = 0;
    int mNonMotorObjectCount = 0;
};
