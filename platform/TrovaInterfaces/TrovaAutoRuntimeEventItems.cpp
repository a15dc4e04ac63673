/*
 * Appends events into fixed-size pages: with 256 per page, the 257th opens page two.
 */
#include "TrovaAutoRuntimeEventItems.h"

void TrovaAutoRuntimeEventItems::append(const QVariantMap &item)
{
    if (count % PageSize == 0) {
        pages.append(QVector<QVariantMap>());
        pages.last().reserve(PageSize);
    }
    pages.last().append(item);
    ++count;
}
