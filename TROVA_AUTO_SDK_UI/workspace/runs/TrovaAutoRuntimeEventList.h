#pragma once

#include "TrovaAutoRuntimeEventItems.h"
#include "TrovaAutoWorkspaceListModel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoWorkspaceMessages;

// The collisions of a run, newest first, with a detail record for each and
// the one selected. A snapshot of the same run whose earlier events are
// unchanged costs only its new events; anything else rebuilds the list.
// Every row is kept until the run changes.
class TrovaAutoRuntimeEventList : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoRuntimeEventList(TrovaAutoWorkspaceMessages &messages);

    QAbstractListModel *model() { return &mModel; }
    QString filter() const { return mFilter; }
    QVariantMap selectedDetail() const { return mSelectedDetail; }

    void rebuild(quint64 sessionToken, quint64 runGeneration, const TrovaAutoRuntimeEventItems &items, bool force);
    // "all", "collision" or "nearCollision": kept and published, and the
    // list rebuilt in full; the rows stay the collisions.
    void setFilter(const QString &filter);
    void select(const QString &eventId);
    void reset();
    // At shutdown: everything emptied without signals.
    void clear();

signals:
    void filterChanged();
    void selectedChanged();

private:
    void updateSelectedDetail();

    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoWorkspaceListModel mModel{this};
    TrovaAutoRuntimeEventItems mItems;
    quint64 mSessionToken = 0;
    quint64 mRunGeneration = 0;
    QHash<QString, QVariantMap> mDetails;
    QVector<TrovaAutoWorkspaceListItem> mRows;
    QString mFilter = QStringLiteral("collision");
    QString mSelectedId;
    QVariantMap mSelectedDetail;
};
