/*
 * Puts the host's questions about loading, file suffix, curves, drawing and saving to the
 * plug-in's CustomerNet object. Where a callback answers through a reference, it gets a copy of
 * the host's value, so a refused answer leaves that value as it was. Callbacks that take a link or
 * a lane object need it looked up by id through mInterfaces first, and are skipped when it is not
 * found. Both pointers may be null, so they are tested before use.
 */
#include "NetCallbacks.h"

#include "CustomerTables.h"
#include "RoadNetInterfaces.h"

#include <QPainter>
#include <QRegularExpression>

#include <CustomerNet.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <TrovaEnums.h>
#include <cmath>

using TROVA_NET::RoadGeometry::CurveShape;

namespace {

// A curve sampled finer than this is refused (RoadGeometry draws at most
// as many segments).
constexpr qreal MaxCurveSegments = 1000;

// Zero passes, so a caller that divides by the value must test for it separately. NaN and infinity
// fail the first test.
bool usable(qreal value)
{
    return std::isfinite(value) && value >= 0;
}

} // namespace

void NetCallbacks::beforeLoadNet() const
{
    if (mNet)
        mNet->beforeLoadNet();
}

void NetCallbacks::afterLoadNet() const
{
    if (mNet)
        mNet->afterLoadNet();
}

QString NetCallbacks::netFileSuffix() const
{
    const QString host = QStringLiteral("trova");
    QString suffix = host;
    if (!mNet || !mNet->netFileSuffix(suffix))
        return host;
    // It goes into file names and dialog filters: nothing that could name
    // another folder or another pattern.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    // An empty suffix fails too, since at least one character is needed; so does "a.b", because of
    // the dot.
    if (!plain.match(suffix).hasMatch()) {
        qWarning("TROVA_WIN: the plug-in's network file suffix \"%s\" is not used: it must be 1 to 16 letters, "
                 "digits or underscores",
                 qUtf8Printable(suffix));
        return host;
    }
    return suffix;
}

QStringList NetCallbacks::linkTypes(const QStringList &hostTypes) const
{
    QList<QString> types = hostTypes;
    // A list the plug-in changed while returning false is dropped with the copy.
    return mNet && mNet->linkType(types) ? QStringList(types) : hostTypes;
}

QStringList NetCallbacks::laneTypes(const QStringList &hostTypes) const
{
    QList<QString> types = hostTypes;
    return mNet && mNet->laneType(types) ? QStringList(types) : hostTypes;
}

bool NetCallbacks::plugInBuildsLanes(qint64 linkId) const
{
    // With no network open or an unknown id the answer is false, so the host draws the lanes
    // itself.
    ILink *link = mNet && mInterfaces ? mInterfaces->link(linkId) : nullptr;
    return link && mNet->linkBuildGLanes(link);
}

CurveShape NetCallbacks::curveShape(int itemType, qint64 id, qreal chord, CurveShape shape) const
{
    if (!mNet)
        return shape;
    qreal startReach = shape.startReach;
    qreal endReach = shape.endReach;
    qreal step = shape.step;
    qreal minDist = shape.minDist;
    // Each of the three values is checked on its own, so one bad value does not cost the plug-in
    // the other two.
    if (mNet->curvaturePrecision(itemType, long(id), startReach, endReach, step)) {
        if (usable(startReach))
            shape.startReach = startReach;
        if (usable(endReach))
            shape.endReach = endReach;
        // The test for a step above 0 must come before the division. With a chord of 50, a step of
        // 0.5 gives 100 segments and is taken; 0.01 would give 5000, and the host's step stays.
        if (usable(step) && step > 0 && chord / step <= MaxCurveSegments)
            shape.step = step;
    }
    // Asked separately, so the plug-in can set the distance even when it left the precision to the
    // host.
    if (mNet->curvatureMinDist(int(itemType), long(id), minDist) && usable(minDist))
        shape.minDist = minDist;
    return shape;
}

bool NetCallbacks::plugInDraws() const
{
    return mNet && mNet->isPermitForCustDraw();
}

// What the plug-in sets on the painter stays with its own drawing.
bool NetCallbacks::plugInPaints(int itemType, qint64 id, QPainter *painter) const
{
    if (!mNet)
        return false;
    painter->save();
    const bool painted = mNet->paint(itemType, long(id), painter);
    painter->restore();
    return painted;
}

bool NetCallbacks::plugInPaintsLaneObject(qint64 id, bool lane, QPainter *painter) const
{
    if (!mNet || !mInterfaces)
        return false;
    // Lanes and lane connectors are looked up separately, so `lane` must match the kind of id. The
    // casts give both branches one type, and a null pointer stays null through them.
    ILaneObject *object = lane ? static_cast<ILaneObject *>(mInterfaces->lane(id))
                               : static_cast<ILaneObject *>(mInterfaces->laneConnector(id));
    if (!object)
        return false;
    painter->save();
    const bool painted = mNet->paintLaneObject(object, painter);
    painter->restore();
    return painted;
}

QColor NetCallbacks::linkColor(qint64 id, const QColor &hostColor) const
{
    QColor color = hostColor;
    return mNet && mNet->linkBrushColor(long(id), color) ? color : hostColor;
}

QColor NetCallbacks::connectorAreaColor(qint64 id, const QColor &hostColor) const
{
    QColor color = hostColor;
    return mNet && mNet->connectorAreaBrushColor(long(id), color) ? color : hostColor;
}

bool NetCallbacks::laneLook(qint64 id, QBrush *brush, QPen *pen) const
{
    if (!mNet)
        return false;
    // The caller's brush and pen change only once the plug-in has said yes.
    QBrush ownBrush = *brush;
    QPen ownPen = *pen;
    if (mNet->laneBrushAndPen(long(id), ownBrush, ownPen)) {
        *brush = ownBrush;
        *pen = ownPen;
        return true;
    }
    // The second choice is a colour alone: it replaces the whole brush with a solid one and leaves
    // the caller's pen alone.
    QColor color = brush->color();
    if (!mNet->laneBrushColor(long(id), color))
        return false;
    *brush = color;
    return true;
}

NetCallbacks::Label NetCallbacks::label(int itemType, qint64 id) const
{
    Label label;
    if (!mNet)
        return label;
    int propName = label.propName;
    qreal fontSize = label.fontSize;
    mNet->labelNameAndFont(itemType, long(id), propName, fontSize);
    // Any other property leaves the default of 0, while the font size below is still judged by
    // itself.
    if (propName == GraphicsItemPropName::Id || propName == GraphicsItemPropName::Name)
        label.propName = propName;
    if (std::isfinite(fontSize) && fontSize > 0)
        label.fontSize = fontSize;
    return label;
}

bool NetCallbacks::drawsLinkCenterLine(qint64 id) const
{
    return mNet && mNet->isDrawLinkCenterLine(long(id));
}

bool NetCallbacks::drawsLinkCorners(qint64 id) const
{
    return mNet && mNet->isDrawLinkCorner(long(id));
}

bool NetCallbacks::drawsLaneCenterLine(qint64 id) const
{
    return mNet && mNet->isDrawLaneCenterLine(long(id));
}

void NetCallbacks::afterLinkVertexMove(qint64 linkId, int vertexIndex, QPointF pressPoint, QPointF releasePoint) const
{
    ILink *link = mNet && mInterfaces ? mInterfaces->link(linkId) : nullptr;
    if (link)
        mNet->afterLinkVertexMove(link, vertexIndex, pressPoint, releasePoint);
}

bool NetCallbacks::writeCustomerTables(QSqlDatabase &database, QString *reason) const
{
    if (!mNet)
        return true;
    // The tables have to exist before the plug-in touches its rows. When creating them fails,
    // neither callback runs and the caller gets false.
    if (!TROVA_NET::CustomerTables::create(database, mNet->customerTableDDL(), reason))
        return false;
    // Clearing comes first; the other way round it would delete the rows just written.
    mNet->deleteCustomerData();
    mNet->insertCustomerData();
    return true;
}
