#pragma once

#include "NetObject.h"

#include <QString>

namespace TROVA_NET {

// What a link and a connector answer alike as sections of the host API
// (Interface is ILink or IConnector). The worker keys belong to a
// distributed run, not to the network: they are kept here.
template <typename Interface, typename Model>
class NetSection : public NetObject<Interface, Model>
{
public:
    using NetObject<Interface, Model>::NetObject;

    long sectionId() override { return long(this->mModel.id()); }
    QString name() override { return this->mModel.name(); }
    void setName(QString name) override { this->mModel.setName(name); }
    // Both the mean height of the section.
    qreal v3z(UnitOfMeasure unit) override { return InterfaceUnits::length(this->mModel.meanHeight(), unit); }
    qreal z(UnitOfMeasure unit) override { return InterfaceUnits::length(this->mModel.meanHeight(), unit); }
    int workerKey() override { return mWorkerKey; }
    void setWorkerKey(int key) override { mWorkerKey = key; }
    int fromWorkerKey() override { return mFromWorkerKey; }
    void setFromWorkerKey(int key) override { mFromWorkerKey = key; }
    double limitSpeed(UnitOfMeasure unit) override { return InterfaceUnits::speed(this->mModel.speedLimit(), unit); }
    qreal minSpeed(UnitOfMeasure unit) override { return InterfaceUnits::speed(this->mModel.minSpeed(), unit); }

private:
    int mWorkerKey = 0;
    int mFromWorkerKey = 0;
};

} // namespace TROVA_NET
