/*
 * Holds the identity, speeds and extra attributes that derived road classes share; construction,
 * destruction and comparison are left to those classes.
 */
#pragma once

#include "TrovaNetGlobal.h"

#include <QJsonObject>
#include <QString>

namespace TROVA_NET {

// What links and connectors have in common.
class TROVA_NET_EXPORT RoadSection
{
public:
    // With copying deleted here, derived classes get no default copy either.
    RoadSection(const RoadSection &) = delete;
    RoadSection &operator=(const RoadSection &) = delete;

    qint64 id() const { return mId; }

    QString name() const { return mName; }
    void setName(const QString &name) { mName = name; }
    // Speeds in km/h.
    qreal speedLimit() const { return mSpeedLimit; }
    void setSpeedLimit(qreal kmh) { mSpeedLimit = kmh; }
    qreal minSpeed() const { return mMinSpeed; }
    void setMinSpeed(qreal kmh) { mMinSpeed = kmh; }
    QJsonObject otherAttrs() const { return mOtherAttrs; }
    void setOtherAttrs(const QJsonObject &attrs) { mOtherAttrs = attrs; }

protected:
    RoadSection(qint64 id, qreal speedLimit);
    // Protected and not virtual: a section cannot be deleted through a RoadSection pointer, so its
    // owner must hold the derived type.
    ~RoadSection();

    // Same id and attributes.
    bool sameSection(const RoadSection &other) const;

private:
    // Set by the constructor, with no setter.
    qint64 mId;
    QString mName;
    qreal mSpeedLimit;
    qreal mMinSpeed = 0;
    QJsonObject mOtherAttrs;
};

} // namespace TROVA_NET
