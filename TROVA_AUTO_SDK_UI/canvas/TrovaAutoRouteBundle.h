#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QHash>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <QVector>

// The imported routes of a scene as one item: an import of two hundred
// thousand objects would otherwise be a group, two lines, markers and a
// label of three items each. Lines and dots are kept in flat arrays, the
// routes filed in a grid of cells, so a paint draws the routes the exposed
// part of the view holds and a click looks at the routes near it only.
// Lines, markers and labels look as a drawn route's do; labels are laid out
// for the routes in the view, a label that would cover one before it lifted
// above it, and none are shown while the view holds more routes than could
// carry a readable label.
class TrovaAutoRouteBundle : public QGraphicsItem
{
public:
    enum { Type = UserType + 72 };

    struct Route
    {
        qlonglong id = 0;
        QString kind;
        QString level;
        QString scope;
        QString label;
        QColor colour;
        bool inSceneList = false;
        int firstPoint = 0;
        int pointCount = 0;
        int firstDot = 0;
        int dotCount = 0;
        QRectF bounds;
    };

    struct LabelColours
    {
        QColor text;
        QColor plate;
    };

    TrovaAutoRouteBundle(const LabelColours &labelColours, qreal maximumLabelLift, qreal pixelsPerUnit,
                         bool labelsShown, QGraphicsItem *parent);

    // A route of the scene points of its line and its waypoint dots (the
    // first and last its line's ends).
    void addRoute(Route route, const QVector<QPointF> &line, const QVector<QPointF> &dots);
    // Room for that many routes in all: an import's are added by the
    // hundred thousand.
    void reserve(int routes);

    int routeCount() const { return mRoutes.size(); }
    const Route &route(int index) const { return mRoutes.at(index); }
    // The index of the route of that id, or -1.
    int indexOf(qlonglong id) const { return mIndexById.value(id, -1); }
    QPainterPath path(int index) const;
    // The routes whose lines' bounds meet the rectangle, in the order added.
    QVector<int> routesIn(const QRectF &rect) const;

    // One route's opacity apart (a locate's blink), or none.
    void setRouteOpacity(qlonglong id, qreal opacity);
    void setZoom(qreal pixelsPerUnit);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct PlacedLabel
    {
        int route;
        QRectF plate;
    };

    void fileRoutes() const;
    void layOutLabels(const QTransform &toDevice, const QRectF &viewRect) const;
    void paintRoute(QPainter *painter, const Route &route, const QTransform &toDevice, qreal opacity) const;
    void paintLabel(QPainter *painter, const PlacedLabel &label, qreal opacity) const;

    QVector<Route> mRoutes;
    QVector<QPointF> mPoints;
    QVector<QPointF> mDots;
    QHash<qlonglong, int> mIndexById;
    QRectF mLines;
    LabelColours mLabelColours;
    qreal mMaximumLabelLift;
    qreal mZoom = 1;
    bool mLabelsShown;
    qlonglong mDimmedId = 0;
    qreal mDimmedOpacity = 1;

    // The grid: cell (column, row) holds mCellRoutes[mCellStart[c] ..
    // mCellStart[c + 1]), c = row * mColumns + column; routes too long to
    // file stand in mWideRoutes. Filed again after routes were added.
    mutable bool mFiled = false;
    mutable int mColumns = 0;
    mutable int mRows = 0;
    mutable QSizeF mCell;
    mutable QVector<int> mCellStart;
    mutable QVector<int> mCellRoutes;
    mutable QVector<int> mWideRoutes;
    mutable QVector<quint32> mSeen;
    mutable quint32 mSeenMark = 0;

    // The labels laid out for a view's transform and rectangle.
    mutable QTransform mLabelTransform;
    mutable QRectF mLabelView;
    mutable bool mLabelsLaidOut = false;
    mutable QVector<PlacedLabel> mLabels;
};

// Moved, not copied, as the list of an import's routes grows.
Q_DECLARE_TYPEINFO(TrovaAutoRouteBundle::Route, Q_MOVABLE_TYPE);
