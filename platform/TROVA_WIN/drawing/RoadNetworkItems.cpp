/*
 * Prepares the colours, brush and pens that the road items share, and maps a lamp's state to its
 * colour.
 */
#include "RoadNetworkItems.h"

QPen RoadNetworkLook::linePen(const QColor &color, Qt::PenStyle style)
{
    QPen pen(color, EdgeWidth, style);
    // The width is in metres and grows with the zoom: 0.15 at 10 pixels per metre is 1.5 pixels.
    pen.setCosmetic(false);
    return pen;
}

void RoadNetworkLook::setColours(const QColor &linkColour, const QColor &connectorColour, const QColor &edgeColour)
{
    link = linkColour;
    connector = connectorColour;
    edge = edgeColour;
    // Brush and pens are built from the colours, so they must be remade whenever those change.
    linkBrush = link;
    edgePen = linePen(edge);
    dashedEdgePen = linePen(edge, Qt::DashLine);
}

QColor lampColour(TROVA_MODEL::LampColour colour, const QColor &dark)
{
    switch (colour) {
    case TROVA_MODEL::LampColour::Green:
        return QColor(0x2e, 0xcc, 0x71);
    case TROVA_MODEL::LampColour::Amber:
        return QColor(0xff, 0xc1, 0x07);
    case TROVA_MODEL::LampColour::Red:
        return QColor(0xff, 0x3b, 0x30);
    case TROVA_MODEL::LampColour::Off:
        break;
    }
    return dark;
}
