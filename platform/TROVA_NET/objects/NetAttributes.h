#pragma once

#include <IRoadNet.h>

namespace TROVA_NET {

class RoadNet;

// The network's attributes as the host API's IRoadNet: its name, source
// type, background and center from the model; its url is the file it was
// read from or saved to. The network keeps no description.
class NetAttributes : public IRoadNet
{
public:
    explicit NetAttributes(RoadNet &net);

    long id() override;
    QString netName() override;
    QString url() override;
    QString type() override;
    QString bkgUrl() override;
    QString explain() override;
    QJsonObject otherAttrs() override;
    QPointF centerPoint(UnitOfMeasure unit) override;

private:
    RoadNet &mNet;
};

} // namespace TROVA_NET
