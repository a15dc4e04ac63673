/*
 * Calls virtuals on host interfaces and turns some of the answers into counts, flags or joined
 * text that a test can compare. Each method works on the pointer it is passed, without a null
 * check, and nothing is kept between calls.
 */
#include "ProbeHostInterfaces.h"

#include <GuiInterface.h>
#include <ITrovaAutoAutomationInterface.h>
#include <NetInterface.h>
#include <SimuInterface.h>
#include <TrovaInterface.h>
#include <ValueHolders.h>

QString ProbeHostInterfaces::currInfo(TrovaInterface *root)
{
    return root->currInfo();
}

qreal ProbeHostInterfaces::screenScaling(GuiInterface *gui)
{
    return gui->screenScaling();
}

QMenu *ProbeHostInterfaces::fileMenu(GuiInterface *gui)
{
    return gui->fileMenu();
}

QAction *ProbeHostInterfaces::actionRun(GuiInterface *gui)
{
    return gui->actionRun();
}

int ProbeHostInterfaces::acceMultiples(SimuInterface *simu)
{
    return simu->acceMultiples();
}

int ProbeHostInterfaces::avoidanceInfoCount(SimuInterface *simu)
{
    return simu->allVehicleAvoidanceInfos().size();
}

bool ProbeHostInterfaces::saveRoadNet(NetInterface *net)
{
    return net->saveRoadNet();
}

QString ProbeHostInterfaces::addLayerInfo(NetInterface *net, const QString &name)
{
    const Online::Pedestrian::LayerInfo info = net->addLayerInfo(name, 2.5, true, false);
    // The flags are written as 1 or 0 and the regions as a count. An implementation that echoes
    // its arguments, with id 7, name "walk" and no regions, gives "7|walk|2.5|1|0|0".
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(info.id)
        .arg(info.name)
        .arg(info.height)
        .arg(int(info.visible))
        .arg(int(info.locked))
        .arg(info.pedestrianRegions.size());
}

int ProbeHostInterfaces::signalLampCount(NetInterface *net)
{
    return net->signalLampCount();
}

long ProbeHostInterfaces::createdParkingTimeDisId(NetInterface *net)
{
    // Only the id is taken from the returned record; the rest is dropped with the temporary.
    return net->createParkingTimeDis(Online::ParkingLot::DynaParkingTimeDis()).id;
}

bool ProbeHostInterfaces::updatesVehiCollector(NetInterface *net)
{
    return net->updateVehiCollector(_VehicleDrivInfoCollector());
}

bool ProbeHostInterfaces::createsEvaluateArea(NetInterface *net)
{
    // The area itself is not handed on, only whether the pointer was non-null.
    return net->createEvaluateArea(QPointF(0, 0), QPointF(10, 10), QStringLiteral("area")) != nullptr;
}

qreal ProbeHostInterfaces::reCalcPassagewayLength(NetInterface *net, long roadWorkZoneId)
{
    // Just the zone id is set, so an implementation sees the defaults in the other fields.
    Online::DynaReconstructionParam param;
    param.roadWorkZoneId = roadWorkZoneId;
    return net->reCalcPassagewayLength(param, UnitOfMeasure::Metric);
}

QString ProbeHostInterfaces::createAutoFragmentScene(NetInterface *net, const QString &name, bool holder,
                                                     bool nullHolder)
{
    Online::DynaFragmentSceneParam scene;
    scene.name = name;
    // Without a holder the one-argument form is called and nullHolder has no effect.
    if (!holder)
        return net->createAutoFragmentScene(scene) ? QStringLiteral("made") : QStringLiteral("null");
    objstring error(QStringLiteral("before"));
    // The call has its own statement so that error.value is read only after it has finished. With
    // nullHolder the local holder is never passed, so a successful call gives "made|before". The
    // two-argument arg() fills both places in one pass, which leaves a "%1" inside the error text
    // as it is.
    const bool made = net->createAutoFragmentScene(scene, nullHolder ? nullptr : &error) != nullptr;
    return QStringLiteral("%1|%2").arg(made ? QStringLiteral("made") : QStringLiteral("null"), error.value);
}

QString ProbeHostInterfaces::contractVersion(ITrovaAutoAutomationInterface *automation)
{
    return automation->contractVersion();
}

QVariantMap ProbeHostInterfaces::invoke(ITrovaAutoAutomationInterface *automation, const QString &toolName,
                                        const QVariantMap &arguments)
{
    return automation->invoke(toolName, arguments);
}
