#include "TrovaAutoWorkspaceLazyListModel.h"

#include "TrovaAutoWorkspaceListModel.h"

TrovaAutoWorkspaceLazyListModel::TrovaAutoWorkspaceLazyListModel(QObject *parent, RowMaker makeRow)
    : QAbstractListModel(parent)
    , mMakeRow(std::move(makeRow))
{
}

int TrovaAutoWorkspaceLazyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mCount;
}

QVariant TrovaAutoWorkspaceLazyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= mCount)
        return {};
    return TrovaAutoWorkspaceListModel::valueOf(mMakeRow(index.row()), role);
}

QHash<int, QByteArray> TrovaAutoWorkspaceLazyListModel::roleNames() const
{
    return TrovaAutoWorkspaceListModel::listRoleNames();
}

void TrovaAutoWorkspaceLazyListModel::rowsChanged(int count, bool sameRows)
{
    if (!sameRows || count != mCount) {
        beginResetModel();
        mCount = count;
        endResetModel();
        return;
    }
    if (mCount > 0)
        emit dataChanged(index(0, 0), index(mCount - 1, 0), {});
}
