#pragma once

#include "TrovaAutoWorkspaceListItem.h"

#include <QAbstractListModel>

#include <functional>

// A list of workspace rows (the roles of TrovaAutoWorkspaceListModel) made
// only when a view reads them: for long lists refreshed often, of which a
// view shows a few rows.
class TrovaAutoWorkspaceLazyListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using RowMaker = std::function<TrovaAutoWorkspaceListItem(int row)>;

    TrovaAutoWorkspaceLazyListModel(QObject *parent, RowMaker makeRow);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows are now `count`: a data change over all of them when every
    // row kept its identity, else a reset.
    void rowsChanged(int count, bool sameRows);

private:
    RowMaker mMakeRow;
    int mCount = 0;
};
