// What a plug-in does to the window: its network callbacks, the suffix of
// network files, the link editor with the plug-in's types, corners dragged
// in the view, and the runs a script asks for.

#include "HostMainWindow.h"

#include "HostCommandServer.h"
#include "HostRunCommands.h"
#include "LinkPropertiesDialog.h"
#include "PluginVehicleDrawing.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNetworkScene.h"
#include "RoadNetworkView.h"

#include <QFileInfo>
#include <QLineF>

#include <cmath>

namespace {

// The types the editors offer when the plug-in offers none of its own.
const QStringList &hostLinkTypes()
{
    static const QStringList types{QStringLiteral("城市主干道"), QStringLiteral("城市次干道"), QStringLiteral("支路"),
                                   QStringLiteral("高速公路"), QStringLiteral("匝道")};
    return types;
}

const QStringList &hostLaneTypes()
{
    static const QStringList types{QStringLiteral("机动车道"), QStringLiteral("非机动车道"),
                                   QStringLiteral("公交专用道"), QStringLiteral("应急车道")};
    return types;
}

} // namespace

void HostMainWindow::setCustomerNet(CustomerNet *net)
{
    mNetCallbacks->setCustomerNet(net);
    mScene->cacheNetworkItems();
}

void HostMainWindow::setCustomerSimulator(CustomerSimulator *simulator)
{
    mSession.simulation().setCustomerSimulator(simulator);
    if (simulator) {
        PluginVehicleDrawing drawing(mSession.simulation());
        mScene->setVehicleDrawing(drawing);
        mScene->setVehicleRunInfo([drawing](qint64 vehicle) mutable { return drawing.runInfo(vehicle); });
    } else {
        mScene->setVehicleDrawing(nullptr);
        mScene->setVehicleRunInfo(nullptr);
    }
}

// Scripts and plug-ins go on once the network is open: read here.
QString HostMainWindow::openNetwork(const QString &path)
{
    const QString error = readNetwork(path, false);
    if (error.isEmpty())
        qInfo("TROVA_WIN: opened %s", qUtf8Printable(mSession.net().filePath()));
    return error;
}

QString HostMainWindow::startScriptedRun(qint64 seconds, std::optional<qint64> seed)
{
    return mServer->runs().startScripted(seconds, seed);
}

QString HostMainWindow::netFileFilter() const
{
    return QStringLiteral("TROVA 路网 (*.%1)").arg(mNetCallbacks->netFileSuffix());
}

void HostMainWindow::moveLinkVertex(qint64 linkId, int vertexIndex, QPointF pressPoint, QPointF releasePoint)
{
    TROVA_NET::RoadLink *link = mSession.isOpen() ? mSession.net().link(linkId) : nullptr;
    if (!link || !std::isfinite(releasePoint.x()) || !std::isfinite(releasePoint.y()))
        return;
    QVector<QPointF> centerLine = link->centerLine();
    if (vertexIndex < 0 || vertexIndex >= centerLine.size() || centerLine.at(vertexIndex) == releasePoint)
        return;
    centerLine[vertexIndex] = releasePoint;
    link->setCenterLine(centerLine);
    redrawNetwork();
    mNetCallbacks->afterLinkVertexMove(linkId, vertexIndex, pressPoint, releasePoint);
}

void HostMainWindow::networkChangedByScript()
{
    redrawNetwork();
    showNetworkStatus();
}

void HostMainWindow::pedestriansChangedByScript()
{
    mScene->syncPedestrians(mSession.net());
    showNetworkStatus();
}

void HostMainWindow::redrawNetwork()
{
    HostSimulation &simulation = mSession.simulation();
    mScene->showNetwork(mSession.net());
    mServer->runs().showAgain();
    if (const auto frame = simulation.active() ? simulation.takenFrame() : nullptr)
        mScene->showTraffic(frame);
}

// The editor works on the link the dialog was opened for; a network opened
// meanwhile has other links, and the dialog goes with the one it was for.
void HostMainWindow::editLink(qint64 linkId)
{
    const TROVA_NET::RoadLink *link = mSession.isOpen() ? mSession.net().link(linkId) : nullptr;
    if (!link)
        return;
    const QStringList linkTypes = mNetCallbacks->linkTypes(hostLinkTypes());
    const QStringList laneTypes = mNetCallbacks->laneTypes(hostLaneTypes());
    auto *dialog = new LinkPropertiesDialog(*link, linkTypes, laneTypes, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const quint64 session = mSession.token();
    connect(dialog, &QDialog::accepted, this, [this, dialog, session] {
        TROVA_NET::RoadLink *edited = session == mSession.token() ? mSession.net().link(dialog->linkId()) : nullptr;
        if (!edited)
            return;
        edited->setName(dialog->name());
        edited->setLinkType(dialog->linkType());
        const QStringList laneTypes = dialog->laneTypes();
        const QVector<TROVA_NET::RoadLane *> lanes = edited->lanes();
        for (int i = 0; i < lanes.size() && i < laneTypes.size(); ++i)
            lanes.at(i)->setActionType(laneTypes.at(i));
        redrawNetwork();
    });
    dialog->open();
}
