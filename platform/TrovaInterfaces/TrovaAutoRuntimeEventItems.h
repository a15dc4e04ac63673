#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QMetaType>
#include <QVariantMap>
#include <QVector>

// The runtime events of a host snapshot, as the host hands them to the
// workbench: in pages of PageSize maps, so that a long list grows without
// copying the events it already holds. Registered with Qt's meta-type system
// under its own name, so the host's runtime snapshot can carry it in a
// QVariant.
struct TROVAINTERFACES_EXPORT TrovaAutoRuntimeEventItems
{
    static constexpr int PageSize = 256;

    QVector<QVector<QVariantMap>> pages;
    int count = 0;

    // Appends one event; a full last page (or none) gets a new page first.
    void append(const QVariantMap &item);
};

Q_DECLARE_METATYPE(TrovaAutoRuntimeEventItems)
