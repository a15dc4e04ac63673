/*
 * Supplies the do-nothing defaults of the network callbacks, so that a plug-in overrides just the
 * ones it needs. The functions keep no state and do not call one another, so they can be
 * overridden independently and in any combination. Parameters are unnamed because the bodies leave
 * them untouched.
 */
#include "CustomerNet.h"

CustomerNet::CustomerNet() = default;

// Virtual in the header, so deleting a plug-in's object through a CustomerNet pointer runs the
// plug-in's own destructor first.
CustomerNet::~CustomerNet() = default;

bool CustomerNet::netFileSuffix(QString &)
{
    return false;
}

// The braces build an empty map, so a caller looping over the result does nothing.
QMap<QString, QString> CustomerNet::customerTableDDL()
{
    return {};
}

void CustomerNet::insertCustomerData() { }

void CustomerNet::deleteCustomerData() { }

void CustomerNet::beforeLoadNet() { }

void CustomerNet::afterLoadNet() { }

bool CustomerNet::removeItemFromScene(CustomerGraphicsObject *)
{
    return false;
}

bool CustomerNet::linkType(QList<QString> &)
{
    return false;
}

bool CustomerNet::laneType(QList<QString> &)
{
    return false;
}

bool CustomerNet::linkBuildGLanes(ILink *)
{
    return false;
}

bool CustomerNet::curvaturePrecision(int, long, qreal &, qreal &, qreal &)
{
    return false;
}

bool CustomerNet::curvatureMinDist(int, long, qreal &)
{
    return false;
}

bool CustomerNet::isPermitForCustDraw()
{
    return false;
}

bool CustomerNet::paint(int, long, QPainter *)
{
    return false;
}

bool CustomerNet::paintLaneObject(ILaneObject *, QPainter *)
{
    return false;
}

bool CustomerNet::linkBrushColor(long, QColor &)
{
    return false;
}

bool CustomerNet::laneBrushColor(long, QColor &)
{
    return false;
}

bool CustomerNet::laneBrushAndPen(long, QBrush &, QPen &)
{
    return false;
}

bool CustomerNet::connectorAreaBrushColor(long, QColor &)
{
    return false;
}

// With no bool to answer, the two references are the whole result: leaving them alone keeps the
// property and font size that were passed in.
void CustomerNet::labelNameAndFont(int, long, int &, qreal &) { }

bool CustomerNet::isDrawLinkCenterLine(long)
{
    return false;
}

bool CustomerNet::isDrawLinkCorner(long)
{
    return false;
}

bool CustomerNet::isDrawLaneCenterLine(long)
{
    return false;
}

void CustomerNet::afterViewKeyPressEvent(QKeyEvent *) { }

void CustomerNet::afterViewKeyReleaseEvent(QKeyEvent *) { }

void CustomerNet::afterViewMouseDoubleClickEvent(QMouseEvent *) { }

void CustomerNet::afterViewMouseMoveEvent(QMouseEvent *) { }

void CustomerNet::afterViewMousePressEvent(QMouseEvent *) { }

void CustomerNet::afterViewMouseReleaseEvent(QMouseEvent *) { }

void CustomerNet::afterViewResizeEvent(QResizeEvent *) { }

void CustomerNet::afterViewWheelEvent(QWheelEvent *) { }

void CustomerNet::afterViewScrollContentsBy(int, int) { }

// The points arrive by value, so an override can read the move but cannot change it through them.
void CustomerNet::afterLinkVertexMove(ILink *, int, QPointF, QPointF) { }
