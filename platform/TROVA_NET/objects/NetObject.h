#pragma once

#include "InterfaceUnits.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace TROVA_NET {

class NetObjectLookup;

// What every road of the network answers alike as an interface object of
// the host API (Interface a section or lane-object interface), over its
// model object: its id, length and outline, its center line and edges, its
// other attributes.
template <typename Interface, typename Model>
class NetObject : public Interface
{
public:
    NetObject(Model &model, NetObjectLookup &interfaces)
        : mModel(model)
        , mInterfaces(interfaces)
    {
    }

    Model &model() const { return mModel; }

    long id() override { return long(mModel.id()); }
    qreal length(UnitOfMeasure unit) override { return InterfaceUnits::length(mModel.length(), unit); }
    QPolygonF polygon() override { return mModel.polygon(); }
    void setOtherAttr(QJsonObject attr) override { mModel.setOtherAttrs(attr); }

    QList<QPointF> centerBreakPoints(UnitOfMeasure unit) override
    {
        return InterfaceUnits::points(mModel.centerLine(), unit);
    }
    QList<QPointF> leftBreakPoints(UnitOfMeasure unit) override
    {
        return InterfaceUnits::points(mModel.leftEdge(), unit);
    }
    QList<QPointF> rightBreakPoints(UnitOfMeasure unit) override
    {
        return InterfaceUnits::points(mModel.rightEdge(), unit);
    }

protected:
    Model &mModel;
    NetObjectLookup &mInterfaces;
};

} // namespace TROVA_NET
