/*
 * Hands out and records ids in two steps: `give` checks and fills them in without touching the
 * records, then `keep` makes them the owner's.
 */
#include "NestedIds.h"

#include "RoadValueChecks.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace TROVA_NET {

bool NestedIds::give(const QVector<qint64 *> &ids, qint64 owner, const QString &kind, QString *error) const
{
    QSet<qint64> given;
    for (const qint64 *id : ids) {
        if (*id < 0)
            return fail(error, tr("The %1 id %2 is not above 0.").arg(kind).arg(*id));
        if (*id == 0)
            continue;
        // An id this owner already holds passes, so a replaced record can keep its ids.
        if ((mOwners.contains(*id) && mOwners.value(*id) != owner) || given.contains(*id))
            return fail(error, tr("The %1 id %2 is already in use.").arg(kind).arg(*id));
        given.insert(*id);
    }
    qint64 next = mNext;
    for (qint64 *id : ids) {
        if (*id != 0)
            continue;
        // With next at 4, the ids 0, 5, 0 become 4, 5, 6.
        while (given.contains(next) || mOwners.contains(next))
            ++next;
        *id = next;
        given.insert(next);
    }
    return true;
}

void NestedIds::keep(const QVector<qint64 *> &before, const QVector<qint64 *> &ids, qint64 owner)
{
    // Removing first lets ids present in both lists survive.
    for (const qint64 *id : before)
        mOwners.remove(*id);
    for (const qint64 *id : ids) {
        mOwners.insert(*id, owner);
        // The largest id has no successor; adding 1 would overflow.
        if (*id < std::numeric_limits<qint64>::max())
            mNext = std::max(mNext, *id + 1);
    }
}

} // namespace TROVA_NET
