#pragma once

#include <QBrush>
#include <QColor>
#include <QGraphicsItem>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QVector>

#include <NetItemType.h>
#include <SignalController.h>

class NetCallbacks;
namespace TROVA_NET {
class RoadLaneConnector;
class RoadLink;
} // namespace TROVA_NET

// What the road items draw with: the theme's colours, brushes and pens
// (made once, so that a paint only shares them), and the plug-in's drawing
// callbacks, which every paint asks afresh.
struct RoadNetworkLook
{
    void setColours(const QColor &linkColour, const QColor &connectorColour, const QColor &edgeColour);

    QColor link;
    QColor connector;
    QColor edge;
    QBrush linkBrush;
    QPen edgePen;
    QPen dashedEdgePen;
    const NetCallbacks *callbacks = nullptr;
};

// The colour a lamp shows: `dark` when no plan lights it.
QColor lampColour(TROVA_MODEL::LampColour colour, const QColor &dark);

// A link: its body, its lanes and the lines between them, its edges; and
// what the plug-in's callbacks add: lane colours, centre lines, the corners
// of its centre line (where the view lets the user drag them), a label.
// Without a plug-in it keeps only its outline and edges.
class LinkItem : public QGraphicsItem
{
public:
    enum { Type = NetItemType::GLinkType };

    // `hostLanes`: the host draws the lanes (the plug-in did not build them).
    LinkItem(const TROVA_NET::RoadLink &link, bool hostLanes, const RoadNetworkLook &look);

    int type() const override { return Type; }
    qint64 id() const { return mId; }
    // The vertices the user may drag, when the plug-in shows them.
    QPolygonF draggableCorners() const;

    QRectF boundingRect() const override { return mBounds; }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Lane
    {
        qint64 id;
        QPolygonF outline;
        QPolygonF centerLine;
    };

    void paintLanes(QPainter *painter, bool plugInDraws) const;
    void paintMarks(QPainter *painter) const;

    qint64 mId;
    QString mName;
    QPolygonF mOutline;
    QPolygonF mCenterLine;
    // Halfway along the centre line, where the label goes, and the angle
    // of the line there, turned to read from left to right.
    QPointF mMiddle;
    qreal mLabelAngle = 0;
    QVector<QPolygonF> mEdges;
    QVector<Lane> mLanes;
    QRectF mBounds;
    const RoadNetworkLook &mLook;
};

// The lane connectors of one connector area, drawn in the area's colour.
class ConnectorAreaItem : public QGraphicsItem
{
public:
    enum { Type = NetItemType::GConnectorAreaType };

    struct LaneConnector
    {
        qint64 id;
        QPolygonF outline;
    };

    ConnectorAreaItem(qint64 id, QVector<LaneConnector> laneConnectors, const RoadNetworkLook &look);

    int type() const override { return Type; }
    qint64 id() const { return mId; }

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    qint64 mId;
    QVector<LaneConnector> mLaneConnectors;
    QRectF mBounds;
    const RoadNetworkLook &mLook;
};
