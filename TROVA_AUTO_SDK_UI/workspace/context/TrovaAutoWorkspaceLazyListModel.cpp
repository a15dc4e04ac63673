/*
 * Serves list rows by calling back into the owner: one function counts them, the other builds a
 * row on demand. Nothing is cached, so each role read builds its row again, and both functions
 * must stay callable as long as a view can read the model.
 */
#include "TrovaAutoWorkspaceLazyListModel.h"

#include "TrovaAutoWorkspaceListModel.h"

TrovaAutoWorkspaceLazyListModel::TrovaAutoWorkspaceLazyListModel(QObject *parent, RowCounter countRows,
                                                                 RowMaker makeRow)
    : QAbstractListModel(parent)
    , mCountRows(std::move(countRows))
    , mMakeRow(std::move(makeRow))
{
}

int TrovaAutoWorkspaceLazyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mCountRows();
}

QVariant TrovaAutoWorkspaceLazyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= mCountRows())
        return {};
    return TrovaAutoWorkspaceListModel::valueOf(mMakeRow(index.row()), role);
}

QHash<int, QByteArray> TrovaAutoWorkspaceLazyListModel::roleNames() const
{
    return TrovaAutoWorkspaceListModel::listRoleNames();
}

void TrovaAutoWorkspaceLazyListModel::rowsChanged(int first, int last)
{
    // The empty role list tells the views that all roles may have changed.
    emit dataChanged(index(first, 0), index(last, 0), {});
}
