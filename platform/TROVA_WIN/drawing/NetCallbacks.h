#pragma once

#include "RoadGeometry.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QStringList>

class CustomerNet;
class QPainter;
class QSqlDatabase;
namespace TROVA_NET {
class RoadNetInterfaces;
}

// The plug-in's network callbacks as the host uses them: each member asks
// the plug-in where the host does the thing named and answers the host's
// own choice when there is no plug-in, when the plug-in leaves the matter to
// the host or when what it answers is unusable. Without a plug-in every
// member answers at once.
class NetCallbacks
{
public:
    void setCustomerNet(CustomerNet *net) { mNet = net; }
    CustomerNet *net() const { return mNet; }
    // The open network's interface objects, which the callbacks that take a
    // link or a lane object get; null while no network is open.
    void setInterfaces(TROVA_NET::RoadNetInterfaces *interfaces) { mInterfaces = interfaces; }

    void beforeLoadNet() const;
    void afterLoadNet() const;

    // The suffix of network files in the host's file dialogs: "trova", or
    // the plug-in's own when it is 1 to 16 letters, digits or underscores.
    QString netFileSuffix() const;

    // The choices of the link and lane type editors: the host's, or those
    // the plug-in gives.
    QStringList linkTypes(const QStringList &hostTypes) const;
    QStringList laneTypes(const QStringList &hostTypes) const;

    // Building the view's items. Whether the plug-in draws the link's lanes
    // itself, so that the host draws none of them.
    bool plugInBuildsLanes(qint64 linkId) const;
    // How the curve of the item bends and is sampled: `shape` as the host
    // would make it, with what the plug-in sets; a value it sets that is no
    // number, negative, or (for the step) would give more than 1000
    // segments keeps the host's. `chord` is the straight distance the curve
    // spans.
    TROVA_NET::RoadGeometry::CurveShape curveShape(int itemType, qint64 id, qreal chord,
                                                   TROVA_NET::RoadGeometry::CurveShape shape) const;

    // Drawing. Whether the plug-in draws at all (isPermitForCustDraw),
    // asked once per item drawn; if so, whether it drew the item (or lane
    // object) itself.
    bool plugInDraws() const;
    bool plugInPaints(int itemType, qint64 id, QPainter *painter) const;
    bool plugInPaintsLaneObject(qint64 id, bool lane, QPainter *painter) const;
    QColor linkColor(qint64 id, const QColor &hostColor) const;
    QColor connectorAreaColor(qint64 id, const QColor &hostColor) const;
    // Whether the plug-in fills the lane: with its brush and pen, or with
    // its colour (and the host's pen).
    bool laneLook(qint64 id, QBrush *brush, QPen *pen) const;
    struct Label
    {
        // A GraphicsItemPropName: the property the label shows, or none.
        int propName = 0;
        // The text's height in metres.
        qreal fontSize = 3.0;
    };
    Label label(int itemType, qint64 id) const;
    bool drawsLinkCenterLine(qint64 id) const;
    bool drawsLinkCorners(qint64 id) const;
    bool drawsLaneCenterLine(qint64 id) const;

    // After the user moved a link's vertex in the view.
    void afterLinkVertexMove(qint64 linkId, int vertexIndex, QPointF pressPoint, QPointF releasePoint) const;

    // What a save writes for the plug-in, in the save's transaction: its
    // tables (TROVA_NET::CustomerTables), then the plug-in clears and
    // writes its rows (deleteCustomerData, insertCustomerData).
    bool writeCustomerTables(QSqlDatabase &database, QString *reason) const;

private:
    CustomerNet *mNet = nullptr;
    TROVA_NET::RoadNetInterfaces *mInterfaces = nullptr;
};
