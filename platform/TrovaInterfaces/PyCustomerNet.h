#pragma once

#include "CustomerNet.h"

class objint;
class objreal;
class objstring;

// The network callbacks for plug-ins written in Python. A Python override
// of a CustomerNet member gets copies of the values the host passes by
// reference; the ref_ members get the host's own holders instead, so that
// what an override assigns to a holder's value reaches the host. The plain
// members with such references hand them to their ref_ member in holders
// and take the holders' values back when it answers true
// (labelNameAndFont, which answers nothing, always does): an override of a
// ref_ member alone changes what the host uses. The other members answer as
// CustomerNet's, and the ref_ members answer false.
class TROVAINTERFACES_EXPORT PyCustomerNet : public CustomerNet
{
public:
    PyCustomerNet();
    ~PyCustomerNet() override;

    bool netFileSuffix(QString &suffix) override;
    QMap<QString, QString> customerTableDDL() override;
    void insertCustomerData() override;
    void deleteCustomerData() override;
    void beforeLoadNet() override;
    void afterLoadNet() override;
    bool removeItemFromScene(CustomerGraphicsObject *pItem) override;
    bool linkType(QList<QString> &lType) override;
    bool laneType(QList<QString> &lType) override;
    bool linkBuildGLanes(ILink *pILink) override;
    bool curvaturePrecision(int itemType, long itemId, qreal &extend1, qreal &extend2, qreal &precision) override;
    bool curvatureMinDist(int itemType, long itemId, qreal &minDist) override;
    bool isPermitForCustDraw() override;
    bool paint(int itemType, long itemId, QPainter *painter) override;
    bool paintLaneObject(ILaneObject *pILaneObj, QPainter *painter) override;
    bool linkBrushColor(long linkId, QColor &color) override;
    bool laneBrushColor(long laneId, QColor &color) override;
    bool laneBrushAndPen(long laneId, QBrush &brush, QPen &pen) override;
    bool connectorAreaBrushColor(long connAreaId, QColor &color) override;
    void labelNameAndFont(int itemType, long itemId, int &outPropName, qreal &outFontSize) override;
    bool isDrawLinkCenterLine(long linkId) override;
    bool isDrawLinkCorner(long linkId) override;
    bool isDrawLaneCenterLine(long laneId) override;
    void afterViewKeyPressEvent(QKeyEvent *event) override;
    void afterViewKeyReleaseEvent(QKeyEvent *event) override;
    void afterViewMouseDoubleClickEvent(QMouseEvent *event) override;
    void afterViewMouseMoveEvent(QMouseEvent *event) override;
    void afterViewMousePressEvent(QMouseEvent *event) override;
    void afterViewMouseReleaseEvent(QMouseEvent *event) override;
    void afterViewResizeEvent(QResizeEvent *event) override;
    void afterViewWheelEvent(QWheelEvent *event) override;
    void afterViewScrollContentsBy(int dx, int dy) override;
    void afterLinkVertexMove(ILink *pILink, int vertexIndex, QPointF pressPoint, QPointF releasePoint) override;

    virtual bool ref_netFileSuffix(objstring &ref_suffix);
    virtual bool ref_curvaturePrecision(int itemType, long itemId, objreal &ref_extend1, objreal &ref_extend2,
                                        objreal &ref_precision);
    virtual bool ref_curvatureMinDist(int itemType, long itemId, objreal &ref_minDist);
    virtual void ref_labelNameAndFont(int itemType, long itemId, objint &ref_outPropName, objreal &ref_outFontSize);
};
