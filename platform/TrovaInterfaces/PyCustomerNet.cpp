/*
 * Passes the host's network callbacks on along two paths. Where a string or number can be changed
 * and a ref_ member exists, the value is copied into a holder, the virtual ref_ member is called,
 * and the holder's value is copied back. The other callbacks go straight to the CustomerNet member
 * of the same name. A holder is a local of one call, so a reference to it is valid just until the
 * ref_ member returns.
 */
#include "PyCustomerNet.h"

#include "ValueHolders.h"

PyCustomerNet::PyCustomerNet() = default;

PyCustomerNet::~PyCustomerNet() = default;

bool PyCustomerNet::netFileSuffix(QString &suffix)
{
    // The holder starts out with the host's suffix, so an override can read it first. Whatever it
    // assigns is dropped when it answers false.
    objstring holder(suffix);
    if (!ref_netFileSuffix(holder))
        return false;
    suffix = holder.value;
    return true;
}

QMap<QString, QString> PyCustomerNet::customerTableDDL()
{
    // The CustomerNet:: qualifier switches off virtual dispatch. Without it the call would come
    // back to this member and recurse without end; the forwarding members below depend on the
    // qualifier in the same way.
    return CustomerNet::customerTableDDL();
}

void PyCustomerNet::insertCustomerData()
{
    CustomerNet::insertCustomerData();
}

void PyCustomerNet::deleteCustomerData()
{
    CustomerNet::deleteCustomerData();
}

void PyCustomerNet::beforeLoadNet()
{
    CustomerNet::beforeLoadNet();
}

void PyCustomerNet::afterLoadNet()
{
    CustomerNet::afterLoadNet();
}

bool PyCustomerNet::removeItemFromScene(CustomerGraphicsObject *pItem)
{
    return CustomerNet::removeItemFromScene(pItem);
}

// The list goes to CustomerNet by reference, with no holder and no ref_ member between, so nothing
// has to be copied back here.
bool PyCustomerNet::linkType(QList<QString> &lType)
{
    return CustomerNet::linkType(lType);
}

bool PyCustomerNet::laneType(QList<QString> &lType)
{
    return CustomerNet::laneType(lType);
}

bool PyCustomerNet::linkBuildGLanes(ILink *pILink)
{
    return CustomerNet::linkBuildGLanes(pILink);
}

bool PyCustomerNet::curvaturePrecision(int itemType, long itemId, qreal &extend1, qreal &extend2, qreal &precision)
{
    objreal first(extend1), second(extend2), step(precision);
    if (!ref_curvaturePrecision(itemType, itemId, first, second, step))
        return false;
    // All three are written together, after the answer. If the host passes 10, 10 and 1 and the
    // override sets just the last holder to 0.5 and answers true, the host gets 10, 10 and 0.5;
    // had it answered false, it would keep 10, 10 and 1.
    extend1 = first.value;
    extend2 = second.value;
    precision = step.value;
    return true;
}

bool PyCustomerNet::curvatureMinDist(int itemType, long itemId, qreal &minDist)
{
    objreal holder(minDist);
    if (!ref_curvatureMinDist(itemType, itemId, holder))
        return false;
    minDist = holder.value;
    return true;
}

bool PyCustomerNet::isPermitForCustDraw()
{
    return CustomerNet::isPermitForCustDraw();
}

bool PyCustomerNet::paint(int itemType, long itemId, QPainter *painter)
{
    return CustomerNet::paint(itemType, itemId, painter);
}

bool PyCustomerNet::paintLaneObject(ILaneObject *pILaneObj, QPainter *painter)
{
    return CustomerNet::paintLaneObject(pILaneObj, painter);
}

bool PyCustomerNet::linkBrushColor(long linkId, QColor &color)
{
    return CustomerNet::linkBrushColor(linkId, color);
}

bool PyCustomerNet::laneBrushColor(long laneId, QColor &color)
{
    return CustomerNet::laneBrushColor(laneId, color);
}

bool PyCustomerNet::laneBrushAndPen(long laneId, QBrush &brush, QPen &pen)
{
    return CustomerNet::laneBrushAndPen(laneId, brush, pen);
}

bool PyCustomerNet::connectorAreaBrushColor(long connAreaId, QColor &color)
{
    return CustomerNet::connectorAreaBrushColor(connAreaId, color);
}

void PyCustomerNet::labelNameAndFont(int itemType, long itemId, int &outPropName, qreal &outFontSize)
{
    objint propName(outPropName);
    objreal fontSize(outFontSize);
    // There is no answer to test, so both holders are copied back after the call. The default ref_
    // member leaves them alone, and the host then gets its own two values again.
    ref_labelNameAndFont(itemType, itemId, propName, fontSize);
    outPropName = propName.value;
    outFontSize = fontSize.value;
}

bool PyCustomerNet::isDrawLinkCenterLine(long linkId)
{
    return CustomerNet::isDrawLinkCenterLine(linkId);
}

bool PyCustomerNet::isDrawLinkCorner(long linkId)
{
    return CustomerNet::isDrawLinkCorner(linkId);
}

bool PyCustomerNet::isDrawLaneCenterLine(long laneId)
{
    return CustomerNet::isDrawLaneCenterLine(laneId);
}

void PyCustomerNet::afterViewKeyPressEvent(QKeyEvent *event)
{
    CustomerNet::afterViewKeyPressEvent(event);
}

void PyCustomerNet::afterViewKeyReleaseEvent(QKeyEvent *event)
{
    CustomerNet::afterViewKeyReleaseEvent(event);
}

void PyCustomerNet::afterViewMouseDoubleClickEvent(QMouseEvent *event)
{
    CustomerNet::afterViewMouseDoubleClickEvent(event);
}

void PyCustomerNet::afterViewMouseMoveEvent(QMouseEvent *event)
{
    CustomerNet::afterViewMouseMoveEvent(event);
}

void PyCustomerNet::afterViewMousePressEvent(QMouseEvent *event)
{
    CustomerNet::afterViewMousePressEvent(event);
}

void PyCustomerNet::afterViewMouseReleaseEvent(QMouseEvent *event)
{
    CustomerNet::afterViewMouseReleaseEvent(event);
}

void PyCustomerNet::afterViewResizeEvent(QResizeEvent *event)
{
    CustomerNet::afterViewResizeEvent(event);
}

void PyCustomerNet::afterViewWheelEvent(QWheelEvent *event)
{
    CustomerNet::afterViewWheelEvent(event);
}

void PyCustomerNet::afterViewScrollContentsBy(int dx, int dy)
{
    CustomerNet::afterViewScrollContentsBy(dx, dy);
}

void PyCustomerNet::afterLinkVertexMove(ILink *pILink, int vertexIndex, QPointF pressPoint, QPointF releasePoint)
{
    CustomerNet::afterLinkVertexMove(pILink, vertexIndex, pressPoint, releasePoint);
}

// This answer makes netFileSuffix return false before it writes, so without an override the host's
// suffix stays as it was. The two curvature defaults work alike.
bool PyCustomerNet::ref_netFileSuffix(objstring &)
{
    return false;
}

bool PyCustomerNet::ref_curvaturePrecision(int, long, objreal &, objreal &, objreal &)
{
    return false;
}

bool PyCustomerNet::ref_curvatureMinDist(int, long, objreal &)
{
    return false;
}

void PyCustomerNet::ref_labelNameAndFont(int, long, objint &, objreal &) { }
