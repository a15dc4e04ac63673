#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPen>
#include <QPointF>
#include <QString>

class CustomerGraphicsObject;
class ILaneObject;
class ILink;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QResizeEvent;
class QWheelEvent;

// A plug-in's network callbacks. The host calls them around loading and
// saving a network, while it builds and draws the network's view, and after
// the view has handled the user's input. A member that answers a bool says
// whether the plug-in took the matter on; a reference parameter comes in
// holding the host's own value. The members here leave everything to the
// host: they answer false, an empty map or nothing.
class TROVAINTERFACES_EXPORT CustomerNet
{
public:
    CustomerNet();
    virtual ~CustomerNet();

    virtual bool netFileSuffix(QString &suffix);
    virtual QMap<QString, QString> customerTableDDL();
    virtual void insertCustomerData();
    virtual void deleteCustomerData();
    virtual void beforeLoadNet();
    virtual void afterLoadNet();
    virtual bool removeItemFromScene(CustomerGraphicsObject *pItem);
    virtual bool linkType(QList<QString> &lType);
    virtual bool laneType(QList<QString> &lType);
    virtual bool linkBuildGLanes(ILink *pILink);
    virtual bool curvaturePrecision(int itemType, long itemId, qreal &extend1, qreal &extend2, qreal &precision);
    virtual bool curvatureMinDist(int itemType, long itemId, qreal &minDist);
    virtual bool isPermitForCustDraw();
    virtual bool paint(int itemType, long itemId, QPainter *painter);
    virtual bool paintLaneObject(ILaneObject *pILaneObj, QPainter *painter);
    virtual bool linkBrushColor(long linkId, QColor &color);
    virtual bool laneBrushColor(long laneId, QColor &color);
    virtual bool laneBrushAndPen(long laneId, QBrush &brush, QPen &pen);
    virtual bool connectorAreaBrushColor(long connAreaId, QColor &color);
    virtual void labelNameAndFont(int itemType, long itemId, int &outPropName, qreal &outFontSize);
    virtual bool isDrawLinkCenterLine(long linkId);
    virtual bool isDrawLinkCorner(long linkId);
    virtual bool isDrawLaneCenterLine(long laneId);
    virtual void afterViewKeyPressEvent(QKeyEvent *event);
    virtual void afterViewKeyReleaseEvent(QKeyEvent *event);
    virtual void afterViewMouseDoubleClickEvent(QMouseEvent *event);
    virtual void afterViewMouseMoveEvent(QMouseEvent *event);
    virtual void afterViewMousePressEvent(QMouseEvent *event);
    virtual void afterViewMouseReleaseEvent(QMouseEvent *event);
    virtual void afterViewResizeEvent(QResizeEvent *event);
    virtual void afterViewWheelEvent(QWheelEvent *event);
    virtual void afterViewScrollContentsBy(int dx, int dy);
    virtual void afterLinkVertexMove(ILink *pILink, int vertexIndex, QPointF pressPoint, QPointF releasePoint);
};
