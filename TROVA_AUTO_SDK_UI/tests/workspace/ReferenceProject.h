#pragma once

#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TROVA_WIN.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"
#include "TrovaAutoWorkspaceController.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVector>

// End to end: a project opened as the product opens one given on the
// command line, through a hidden reference host window, a shell window and
// the UI bridge.
namespace ReferenceProject {

// The crossroads with the sample scene library (and with `withTypes` the
// sample flows' vehicle types), saved at `path`; empty when it could not be.
inline QString sample(const QString &path, bool withTypes = false)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    if (withTypes)
        TROVA_NET::RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net);
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

// Where a route through the crossroads' junction is clicked: into it on the
// first arm, out of it on the second, with y upwards as the canvas gives
// points.
inline QVector<QPointF> junctionClicks(const TROVA_NET::RoadNet &net)
{
    QVector<QPointF> clicks;
    for (const auto &[linkId, share] : {std::pair{1, 0.3}, {4, 0.5}}) {
        const TROVA_NET::RoadLane *lane = net.link(linkId)->lanes().first();
        const QPointF point = TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
        clicks << QPointF(point.x(), -point.y());
    }
    return clicks;
}

// Reads the following model's parameters and saves them with the motor
// vehicles' safe time interval set; false when either is refused.
inline bool saveSafeTimeInterval(TrovaAutoWorkspaceController *workspace, const QString &seconds)
{
    if (!workspace->requestEditCommand("modelParameter.read", {{"modelType", "following"}}))
        return false;
    QVariantMap values = workspace->modelParameterConfig().value("values").toMap();
    values.insert("motor.safeTimeInterval", seconds);
    return workspace->requestEditCommand("modelParameter.save",
                                         {{"modelType", "following"}, {"values", values}, {"motorModelIndex", 0}});
}

struct OpenedProject
{
    explicit OpenedProject(const QString &path)
        : host(classFactoryWithConfig(R"({"__trovaauto_compat_host":true})"))
        , bridge(nullptr, host)
    {
        bridge.setShellWindow(&shell);
        bridge.setStartupArguments({QStringLiteral("TROVA DUDA"), path});
    }

    bool close()
    {
        bridge.clearShutdownCaches();
        return bridge.shutdown();
    }

    TrovaAutoWorkspaceController *workspace() { return bridge.workspaceController(); }

    QPointer<QWidget> host;
    TrovaAutoShellWindow shell;
    TrovaAutoUiBridge bridge;
};

} // namespace ReferenceProject
