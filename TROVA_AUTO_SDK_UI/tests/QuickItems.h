#pragma once

#include <QQuickItem>

// Searches the visual tree below `item`, which also holds the items that
// repeaters make, for the item named `objectName`.
inline QQuickItem *findQuickItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findQuickItem(child, objectName))
            return found;
    }
    return nullptr;
}
