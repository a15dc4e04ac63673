#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>

#include <SignalController.h>

class NetCallbacks;

// What the road items draw with: the theme's colours, brushes and pens
// (made once, so that a paint only shares them), and the plug-in's drawing
// callbacks, which every paint asks afresh.
struct RoadNetworkLook
{
    // The width of the lines along the roads, metres.
    static constexpr qreal EdgeWidth = 0.15;
    // A pen of that width.
    static QPen linePen(const QColor &color, Qt::PenStyle style = Qt::SolidLine);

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
