#pragma once

#include "TrovaAutoWorkspaceListItem.h"

#include <QAbstractListModel>

#include <functional>

// A list of workspace rows (the roles of TrovaAutoWorkspaceListModel) made
// only when a view reads them: for long lists refreshed often, of which a
// view shows a few rows. The owner keeps the rows and tells the views what
// changed: it changes its rows between the begin and end calls, as
// QAbstractItemModel asks, and names the rows whose values changed.
class TrovaAutoWorkspaceLazyListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using RowCounter = std::function<int()>;
    using RowMaker = std::function<TrovaAutoWorkspaceListItem(int row)>;

    TrovaAutoWorkspaceLazyListModel(QObject *parent, RowCounter countRows, RowMaker makeRow);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    using QAbstractListModel::beginInsertRows;
    using QAbstractListModel::beginMoveRows;
    using QAbstractListModel::beginResetModel;
    using QAbstractListModel::endInsertRows;
    using QAbstractListModel::endMoveRows;
    using QAbstractListModel::endResetModel;

    // Rows first to last kept their places and have new values.
    void rowsChanged(int first, int last);

private:
    RowCounter mCountRows;
    RowMaker mMakeRow;
};
