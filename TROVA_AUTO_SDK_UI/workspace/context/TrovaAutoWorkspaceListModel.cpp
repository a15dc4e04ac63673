/*
 * Holds a full copy of the rows and replaces it as a whole, choosing between a reset, a data
 * change and a minimal remove and insert by comparing row identities. The mapping from role to
 * field and role to name is static, so the lazy model shares it and both kinds of list look the
 * same to a view. A new field needs an entry in the role enum, the value switch and the name
 * table.
 */
#include "TrovaAutoWorkspaceListModel.h"

TrovaAutoWorkspaceListModel::TrovaAutoWorkspaceListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TrovaAutoWorkspaceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mItems.size();
}

QVariant TrovaAutoWorkspaceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= mItems.size())
        return {};
    return valueOf(mItems.at(index.row()), role);
}

QVariant TrovaAutoWorkspaceListModel::valueOf(const TrovaAutoWorkspaceListItem &item, int role)
{
    switch (role) {
    case IdRole:
        return item.id;
    case NameRole:
        return item.name;
    case TypeRole:
        return item.type;
    case StatusRole:
        return item.status;
    case SummaryRole:
        return item.summary;
    case WarningLevelRole:
        return item.warningLevel;
    case TimestampRole:
        return item.timestamp;
    case NodeTypeRole:
        return item.nodeType;
    case FolderIdRole:
        return item.folderId;
    case DepthRole:
        return item.depth;
    case ExpandedRole:
        return item.expanded;
    case OrderIndexRole:
        return item.orderIndex;
    case DeletableRole:
        return item.deletable;
    case DeleteBlockedReasonRole:
        return item.deleteBlockedReason;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrovaAutoWorkspaceListModel::roleNames() const
{
    return listRoleNames();
}

QHash<int, QByteArray> TrovaAutoWorkspaceListModel::listRoleNames()
{
    return {{IdRole, "id"},
            {NameRole, "name"},
            {TypeRole, "type"},
            {StatusRole, "status"},
            {SummaryRole, "summary"},
            {WarningLevelRole, "warningLevel"},
            {TimestampRole, "timestamp"},
            {NodeTypeRole, "nodeType"},
            {FolderIdRole, "folderId"},
            {DepthRole, "depth"},
            {ExpandedRole, "expanded"},
            {OrderIndexRole, "orderIndex"},
            {DeletableRole, "deletable"},
            {DeleteBlockedReasonRole, "deleteBlockedReason"}};
}

void TrovaAutoWorkspaceListModel::resetItems(const QVector<TrovaAutoWorkspaceListItem> &rows)
{
    beginResetModel();
    mItems = rows;
    endResetModel();
}

void TrovaAutoWorkspaceListModel::setItems(const QVector<TrovaAutoWorkspaceListItem> &rows)
{
    // Sizes are compared first, so the loop can index both lists with i. One row out of place is
    // enough for a reset.
    bool sameRows = rows.size() == mItems.size();
    for (int i = 0; sameRows && i < rows.size(); ++i)
        sameRows = mItems.at(i).isSameRowAs(rows.at(i));
    if (!sameRows) {
        resetItems(rows);
        return;
    }
    mItems = rows;
    // An empty list has no last row to name: the range would end at row -1.
    if (!mItems.isEmpty())
        emit dataChanged(index(0, 0), index(mItems.size() - 1, 0), {});
}

void TrovaAutoWorkspaceListModel::updateItems(const QVector<TrovaAutoWorkspaceListItem> &rows)
{
    // Finds the common start and end, then changes only what lies between. Old A B C D against new
    // A X D gives prefix 1 and suffix 1: rows 1 to 2 are removed, then X is inserted as row 1.
    const int oldCount = mItems.size();
    const int newCount = rows.size();
    const int shorter = qMin(oldCount, newCount);
    int prefix = 0;
    while (prefix < shorter && mItems.at(prefix).isSameRowAs(rows.at(prefix)))
        ++prefix;
    int suffix = 0;
    // The bound keeps the suffix off rows already counted in the prefix. Old A A against new A
    // gives prefix 1 and suffix 0, so row 1 goes.
    while (suffix < shorter - prefix && mItems.at(oldCount - 1 - suffix).isSameRowAs(rows.at(newCount - 1 - suffix)))
        ++suffix;

    if (oldCount - suffix - prefix > 0) {
        // The model call takes an inclusive last row, while erase takes an exclusive end.
        beginRemoveRows(QModelIndex(), prefix, oldCount - suffix - 1);
        mItems.erase(mItems.begin() + prefix, mItems.begin() + (oldCount - suffix));
        endRemoveRows();
    }
    if (newCount - suffix - prefix > 0) {
        beginInsertRows(QModelIndex(), prefix, newCount - suffix - 1);
        for (int i = prefix; i < newCount - suffix; ++i)
            mItems.insert(i, rows.at(i));
        endInsertRows();
    }
    // Kept rows agree in identity only; their other fields may differ, so they are copied too.
    for (int i = 0; i < prefix; ++i)
        mItems[i] = rows.at(i);
    for (int i = newCount - suffix; i < newCount; ++i)
        mItems[i] = rows.at(i);
    if (prefix > 0)
        emit dataChanged(index(0, 0), index(prefix - 1, 0), {});
    if (suffix > 0)
        emit dataChanged(index(newCount - suffix, 0), index(newCount - 1, 0), {});
}

TrovaAutoWorkspaceListItem TrovaAutoWorkspaceListModel::itemById(const QString &id, bool *found) const
{
    for (const TrovaAutoWorkspaceListItem &item : mItems) {
        if (item.id == id) {
            if (found)
                *found = true;
            return item;
        }
    }
    if (found)
        *found = false;
    return {};
}
