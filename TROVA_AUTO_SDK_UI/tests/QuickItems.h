#pragma once

#include <QQuickItem>

// Searches the visual tree below `item`, which also holds the items that
// repeaters make, for the item named `objectName`; with `shownOnly` among
// the items that show (panels and dialogs keep hidden twins of controls).
inline QQuickItem *findQuickItem(QQuickItem *item, const QString &objectName, bool shownOnly = false)
{
    if (shownOnly && !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findQuickItem(child, objectName, shownOnly))
            return found;
    }
    return nullptr;
}
