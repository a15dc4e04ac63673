#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QVector>

namespace TROVA_NET {

// Ids of records kept inside others (a bus line's stops, a reduce-speed
// area's intervals …): unique among all of that kind, whichever record holds
// them, so that one id finds one of them and the record that holds it.
class NestedIds
{
    Q_DECLARE_TR_FUNCTIONS(NestedIds)

public:
    // The id of the record that holds the one of that id; 0 for none.
    qint64 owner(qint64 id) const { return mOwners.value(id); }

    // Gives each id of 0 the next free one. False, with the reason, for an
    // id below 0, one that another owner holds or one given twice; nothing
    // is kept yet.
    bool give(const QVector<qint64 *> &ids, qint64 owner, const QString &kind, QString *error) const;

    // Makes the ids the owner's, in place of those it held before.
    void keep(const QVector<qint64 *> &before, const QVector<qint64 *> &ids, qint64 owner);

    // Where the ids of the items are, to give or keep them.
    template<typename Item>
    static QVector<qint64 *> of(QVector<Item> &items)
    {
        QVector<qint64 *> ids;
        ids.reserve(items.size());
        for (Item &item : items)
            ids.append(&item.id);
        return ids;
    }

private:
    QHash<qint64, qint64> mOwners;
    qint64 mNext = 1;
};

} // namespace TROVA_NET
