#pragma once

#include "TrovaAutoWorkspaceListItem.h"

#include <QAbstractListModel>
#include <QVector>

// The list model behind every list of the workspace page. It never edits a
// row: it replaces all rows at once, and the three ways of doing so differ
// only in what the views are told.
class TrovaAutoWorkspaceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Roles from Qt::UserRole + 1, in field order.
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        TypeRole,
        StatusRole,
        SummaryRole,
        WarningLevelRole,
        TimestampRole,
        NodeTypeRole,
        FolderIdRole,
        DepthRole,
        ExpandedRole,
        OrderIndexRole,
        DeletableRole,
        DeleteBlockedReasonRole
    };

    explicit TrovaAutoWorkspaceListModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QVector<TrovaAutoWorkspaceListItem> &items() const { return mItems; }

    // A row's value under a role, and the roles' names, for every list of
    // workspace rows.
    static QVariant valueOf(const TrovaAutoWorkspaceListItem &item, int role);
    static QHash<int, QByteArray> listRoleNames();

    // Replaces every row inside one model reset.
    void resetItems(const QVector<TrovaAutoWorkspaceListItem> &rows);
    // A data change over all rows when every row keeps its identity, else a
    // reset.
    void setItems(const QVector<TrovaAutoWorkspaceListItem> &rows);
    // Keeps the rows that agree at the start and at the end, refreshing
    // them, and removes and inserts only the differing middle.
    void updateItems(const QVector<TrovaAutoWorkspaceListItem> &rows);
    // The first row with that id; a default row, with found false, when none.
    TrovaAutoWorkspaceListItem itemById(const QString &id, bool *found = nullptr) const;

private:
    QVector<TrovaAutoWorkspaceListItem> mItems;
};
