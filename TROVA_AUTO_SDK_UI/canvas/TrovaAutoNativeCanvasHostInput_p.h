#pragma once

// What the input files of TrovaAutoNativeCanvasHost share.

#include "TrovaAutoLogger.h"

#include <QGraphicsItem>
#include <QString>

#include <initializer_list>

namespace TrovaAutoCanvasInput {

inline void logDebug(const char *category, const QString &message)
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QLatin1String(category), message);
}

inline bool isOneOf(const QString &value, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (value == QLatin1String(word))
            return true;
    }
    return false;
}

// The first item of the walk from the item up to (not including) the layer
// root that the test accepts; null when the item is not in the layer.
template<typename Test>
const QGraphicsItem *findInLayer(const QGraphicsItem *item, const QGraphicsItem *layerRoot, Test test)
{
    const QGraphicsItem *found = nullptr;
    for (; item; item = item->parentItem()) {
        if (item == layerRoot)
            return found;
        if (!found && test(item))
            found = item;
    }
    return nullptr;
}

} // namespace TrovaAutoCanvasInput
