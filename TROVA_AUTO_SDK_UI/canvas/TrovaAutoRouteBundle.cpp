/*
 * Draws many routes and their labels as one graphics item. The points and dots of all routes stand
 * in two shared arrays, and each route keeps its offsets into them. A grid over the routes'
 * bounds, built at the first query after a route is added, tells paint() which routes touch the
 * exposed part. Lines are drawn in scene coordinates with pens of fixed pixel width, labels
 * afterwards in device pixels. The label layout is kept until a route is added or the transform or
 * the view changes.
 */
#include "TrovaAutoRouteBundle.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoPlacedLabels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace TrovaAutoCanvasPaint;

namespace {

// The widest a route's line, band or dot reaches from its points, in pixels.
constexpr qreal LineMargin = 6;
// What a label takes beside its route's start: right of it and, lifted,
// above it (besides the lift).
constexpr qreal LabelWidthAllowance = 400;
// A plate starts 25 pixels above its dot, 22 for the text and 3 for the padding, which these 30
// cover.
constexpr qreal LabelHeightAllowance = 30;
// More routes than this in the view leave no room for a readable label.
constexpr int MaximumLabelsInView = 2000;
// More routes than this in the exposed part are drawn as plain lines: they
// cover one another, and a paint must not hold the window.
constexpr int MaximumDetailedRoutes = 20000;
// A route filed in more cells than this is looked at by every query.
constexpr int MaximumCellsPerRoute = 64;
// Limits the grid to 512 by 512, or 262144 cells, however many routes there are.
constexpr int MaximumCellsAcross = 512;

// Used both to measure the labels and to draw them; with different fonts the text would not fit
// its plate.
QFont labelFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

bool isLink(const QString &level)
{
    return level == QLatin1String("link");
}

} // namespace

TrovaAutoRouteBundle::TrovaAutoRouteBundle(const LabelColours &labelColours, qreal maximumLabelLift,
                                           qreal pixelsPerUnit, bool labelsShown, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , mLabelColours(labelColours)
    , mMaximumLabelLift(maximumLabelLift)
    , mLabelsShown(labelsShown)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Without this flag Qt gives paint() the whole bounding rectangle as the exposed one, and each
    // small repaint would go through all the routes.
    setFlag(ItemUsesExtendedStyleOption);
    setZoom(pixelsPerUnit);
}

void TrovaAutoRouteBundle::reserve(int routes)
{
    mRoutes.reserve(routes);
    mIndexById.reserve(routes);
}

// Takes in a route and sets its offsets and bounds here, whatever the caller filled in. A route
// without a line is dropped, since it has no place.
void TrovaAutoRouteBundle::addRoute(Route route, const QVector<QPointF> &line, const QVector<QPointF> &dots)
{
    if (line.isEmpty())
        return;
    // The scene must hear of the change before mLines grows, because boundingRect() is computed
    // from it.
    prepareGeometryChange();
    route.firstPoint = mPoints.size();
    route.pointCount = line.size();
    route.firstDot = mDots.size();
    route.dotCount = dots.size();
    qreal left = line.first().x(), top = line.first().y(), right = left, bottom = top;
    for (const QPointF &point : line) {
        left = std::min(left, point.x());
        top = std::min(top, point.y());
        right = std::max(right, point.x());
        bottom = std::max(bottom, point.y());
    }
    // Dots count towards the bounds too, so one lying off the line is still found and painted.
    for (const QPointF &dot : dots) {
        left = std::min(left, dot.x());
        top = std::min(top, dot.y());
        right = std::max(right, dot.x());
        bottom = std::max(bottom, dot.y());
    }
    route.bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    // QRectF::united() would pass over a rectangle with neither width nor height, such as that of
    // a route with a single point; joining the edges keeps it.
    mLines = mRoutes.isEmpty() ? route.bounds
                               : QRectF(QPointF(std::min(mLines.left(), left), std::min(mLines.top(), top)),
                                        QPointF(std::max(mLines.right(), right), std::max(mLines.bottom(), bottom)));
    mPoints += line;
    mDots += dots;
    mIndexById.insert(route.id, mRoutes.size());
    mRoutes.append(std::move(route));
    // The grid and the label layout no longer match the routes; both are made anew when next
    // needed.
    mFiled = false;
    mLabelsLaidOut = false;
}

QPainterPath TrovaAutoRouteBundle::path(int index) const
{
    const Route &route = mRoutes.at(index);
    return polylinePath(mPoints.mid(route.firstPoint, route.pointCount));
}

// Builds the grid in two passes, first counting the entries of each cell and then writing them
// into one array. Cell c owns the entries from mCellStart[c] up to mCellStart[c + 1].
void TrovaAutoRouteBundle::fileRoutes() const
{
    mFiled = true;
    mCellStart.clear();
    mCellRoutes.clear();
    mWideRoutes.clear();
    const int count = mRoutes.size();
    mSeen.fill(0, count);
    mSeenMark = 0;
    // About one cell per route: 1000 routes give 32 across, so 1024 cells.
    const int across = std::clamp(int(std::ceil(std::sqrt(qreal(count)))), 1, MaximumCellsAcross);
    // Lines that all lie on one vertical or horizontal have no extent one way. They get a single
    // column or row with a cell size of 1, which avoids a division by zero.
    mColumns = mLines.width() > 0 ? across : 1;
    mRows = mLines.height() > 0 ? across : 1;
    mCell = QSizeF(mLines.width() > 0 ? mLines.width() / mColumns : 1,
                   mLines.height() > 0 ? mLines.height() / mRows : 1);
    // A far edge falls just past the last cell and is clamped into it: with 32 columns over a
    // width of 320, x = 320 gives 32 and becomes 31.
    const auto span = [this](const QRectF &bounds, int *l, int *t, int *r, int *b) {
        *l = std::clamp(int((bounds.left() - mLines.left()) / mCell.width()), 0, mColumns - 1);
        *r = std::clamp(int((bounds.right() - mLines.left()) / mCell.width()), 0, mColumns - 1);
        *t = std::clamp(int((bounds.top() - mLines.top()) / mCell.height()), 0, mRows - 1);
        *b = std::clamp(int((bounds.bottom() - mLines.top()) / mCell.height()), 0, mRows - 1);
    };
    // Counted, then filed: each cell's routes stand together, in order.
    QVector<int> counts(mColumns * mRows + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        QVector<int> next;
        if (pass == 1) {
            mCellStart.resize(counts.size());
            int sum = 0;
            // The extra last count stays 0 and receives the total: counts of 2, 0, 3 and 0 give
            // starts of 0, 2, 2 and 5, so the last cell has an end to read as well.
            for (int c = 0; c < counts.size(); ++c) {
                mCellStart[c] = sum;
                sum += counts.at(c);
            }
            mCellRoutes.resize(sum);
            // A moving write position for each cell, so that the starts themselves stay as they
            // are.
            next = mCellStart;
        }
        for (int i = 0; i < count; ++i) {
            int l, t, r, b;
            span(mRoutes.at(i).bounds, &l, &t, &r, &b);
            // Both passes must leave out the same routes, or the entries would not fit their
            // counts. A route over 9 by 8 cells, 72 in all, goes to the wide ones.
            if ((r - l + 1) * (b - t + 1) > MaximumCellsPerRoute) {
                if (pass == 0)
                    mWideRoutes << i;
                continue;
            }
            for (int row = t; row <= b; ++row) {
                for (int column = l; column <= r; ++column) {
                    const int cell = row * mColumns + column;
                    if (pass == 0)
                        ++counts[cell];
                    else
                        mCellRoutes[next[cell]++] = i;
                }
            }
        }
    }
}

// The indices of the routes whose bounds touch the rectangle, each once and in ascending order.
// Bounds are compared, not lines, so a route may be returned that merely passes nearby.
QVector<int> TrovaAutoRouteBundle::routesIn(const QRectF &rect) const
{
    if (!mFiled)
        fileRoutes();
    QVector<int> found;
    // QRectF::intersects() is false for a rectangle without width or height; the tiny growth lets
    // lines that are all on one straight be found.
    if (mRoutes.isEmpty() || !rect.intersects(mLines.adjusted(-1e-9, -1e-9, 1e-9, 1e-9)))
        return found;
    // A new mark for each query makes the old entries in mSeen stale without clearing them. When
    // the counter wraps to 0, the value of an untouched entry, the list is cleared and marking
    // starts at 1.
    if (++mSeenMark == 0) {
        mSeen.fill(0);
        mSeenMark = 1;
    }
    const auto take = [&](int i) {
        if (mSeen[i] == mSeenMark)
            return;
        mSeen[i] = mSeenMark;
        // Touching edges count, so a level route of height 0 is found too.
        const QRectF &bounds = mRoutes.at(i).bounds;
        if (bounds.left() <= rect.right() && bounds.right() >= rect.left() && bounds.top() <= rect.bottom()
            && bounds.bottom() >= rect.top())
            found << i;
    };
    const int l = std::clamp(int(std::floor((rect.left() - mLines.left()) / mCell.width())), 0, mColumns - 1);
    const int r = std::clamp(int(std::floor((rect.right() - mLines.left()) / mCell.width())), 0, mColumns - 1);
    const int t = std::clamp(int(std::floor((rect.top() - mLines.top()) / mCell.height())), 0, mRows - 1);
    const int b = std::clamp(int(std::floor((rect.bottom() - mLines.top()) / mCell.height())), 0, mRows - 1);
    for (int row = t; row <= b; ++row) {
        for (int column = l; column <= r; ++column) {
            const int cell = row * mColumns + column;
            for (int k = mCellStart.at(cell); k < mCellStart.at(cell + 1); ++k)
                take(mCellRoutes.at(k));
        }
    }
    for (int i : qAsConst(mWideRoutes))
        take(i);
    // Cells and wide routes deliver their finds in mixed order. Sorting restores the order of
    // adding, which decides what is painted on top and which label gets its place first.
    std::sort(found.begin(), found.end());
    return found;
}

// One id is dimmed at a time: a second call replaces the first, and an opacity of 1 or more ends
// the dimming.
void TrovaAutoRouteBundle::setRouteOpacity(qlonglong id, qreal opacity)
{
    mDimmedId = opacity < 1 ? id : 0;
    mDimmedOpacity = opacity;
    update();
}

void TrovaAutoRouteBundle::setZoom(qreal pixelsPerUnit)
{
    // boundingRect() divides by the zoom, so zero, negative and NaN values are refused and the
    // last good one stays.
    if (!(pixelsPerUnit > 0) || pixelsPerUnit == mZoom)
        return;
    prepareGeometryChange();
    mZoom = pixelsPerUnit;
}

// Must enclose all that paint() draws, or moved and changed parts would leave traces. Pixel sizes
// are divided by the zoom, so at 0.5 the line margin of 6 pixels is 12 units.
QRectF TrovaAutoRouteBundle::boundingRect() const
{
    if (mRoutes.isEmpty())
        return QRectF();
    const qreal line = LineMargin / mZoom;
    if (!mLabelsShown)
        return mLines.adjusted(-line, -line, line, line);
    // Labels reach only upwards and to the right of their dots, so the left and bottom edges need
    // no more than the line margin.
    return mLines.adjusted(-line, -(mMaximumLabelLift + LabelHeightAllowance) / mZoom,
                           (LineMargin + LabelWidthAllowance) / mZoom, line);
}

void TrovaAutoRouteBundle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QTransform toDevice = painter->worldTransform();
    // Taken from both terms of the matrix, so the scale is also right under a rotated view.
    const qreal zoom = std::hypot(toDevice.m11(), toDevice.m12());
    if (!(zoom > 0))
        return;
    const qreal margin = LineMargin / zoom;
    // A line just outside the exposed part can still reach into it with its width. At a zoom of 2
    // the search is widened by 3 units.
    const QRectF exposed = option->exposedRect.adjusted(-margin, -margin, margin, margin);
    painter->save();
    // setOpacity() replaces the painter's value, so the item's own opacity is kept here and
    // multiplied in for each route.
    const qreal opacity = painter->opacity();
    const QVector<int> shown = routesIn(exposed);
    if (shown.size() > MaximumDetailedRoutes) {
        for (int i : shown) {
            const Route &route = mRoutes.at(i);
            painter->setOpacity(route.id == mDimmedId ? opacity * mDimmedOpacity : opacity);
            painter->setPen(cosmeticPen(route.colour, isLink(route.level) ? 3.6 : 2.8));
            painter->drawPolyline(mPoints.constData() + route.firstPoint, route.pointCount);
        }
    } else {
        painter->setRenderHint(QPainter::Antialiasing);
        for (int i : shown)
            paintRoute(painter, mRoutes.at(i), toDevice, opacity);
    }
    painter->restore();
    if (!mLabelsShown || !widget)
        return;
    // Labels are laid out for the whole view, not for the exposed part, or their places would
    // shift with whatever piece is being repainted.
    const QRectF view = toDevice.inverted().mapRect(QRectF(widget->rect()));
    if (!mLabelsLaidOut || toDevice != mLabelTransform || view != mLabelView)
        layOutLabels(toDevice, view);
    if (mLabels.isEmpty())
        return;
    // The plates are kept in device pixels, so the exposed part is mapped there for the
    // comparison.
    const QRectF exposedOnDevice = toDevice.mapRect(option->exposedRect);
    painter->save();
    painter->resetTransform();
    painter->setFont(labelFont());
    for (const PlacedLabel &label : qAsConst(mLabels)) {
        if (label.plate.intersects(exposedOnDevice))
            paintLabel(painter, label, opacity);
    }
    painter->restore();
}

void TrovaAutoRouteBundle::paintRoute(QPainter *painter, const Route &route, const QTransform &toDevice,
                                      qreal opacity) const
{
    painter->setOpacity(route.id == mDimmedId ? opacity * mDimmedOpacity : opacity);
    const bool link = isLink(route.level);
    const QPointF *line = mPoints.constData() + route.firstPoint;
    painter->setBrush(Qt::NoBrush);
    // The wide translucent band comes first, so that the line itself stands on top of it.
    painter->setPen(roundCosmeticPen(withAlpha(route.colour, 65), link ? 8.5 : 7));
    painter->drawPolyline(line, route.pointCount);
    painter->setPen(roundCosmeticPen(route.colour, link ? 3.6 : 2.8));
    painter->drawPolyline(line, route.pointCount);
    // Dots keep their pixel size: drawn where their positions fall.
    painter->save();
    painter->resetTransform();
    painter->setBrush(route.colour);
    for (int d = 0; d < route.dotCount; ++d) {
        // The first and last dots get a radius of 5 pixels, those between 3.5; a lone dot counts
        // as an end.
        const bool end = d == 0 || d == route.dotCount - 1;
        painter->setPen(cosmeticPen(route.colour, end ? 2 : 1.6));
        const qreal radius = (end ? 10 : 7) / 2.0;
        painter->drawEllipse(toDevice.map(mDots.at(route.firstDot + d)), radius, radius);
    }
    painter->restore();
}

// Each label in the routes' order at the route's first dot, lifted above
// those laid out before it that it would cover, hidden if it would have to
// rise more than the lift allowed.
void TrovaAutoRouteBundle::layOutLabels(const QTransform &toDevice, const QRectF &viewRect) const
{
    // Noted before the early return below, so a view with too many routes keeps its empty layout
    // and is not searched again at every paint.
    mLabelsLaidOut = true;
    mLabelTransform = toDevice;
    mLabelView = viewRect;
    mLabels.clear();
    const QVector<int> inView = routesIn(viewRect);
    if (inView.size() > MaximumLabelsInView)
        return;
    const QFontMetricsF metrics(labelFont());
    TrovaAutoPlacedLabels placed;
    for (int i : inView) {
        const Route &route = mRoutes.at(i);
        if (route.dotCount == 0)
            continue;
        const QPointF anchor = toDevice.map(mDots.at(route.firstDot));
        // For a dot at (100, 100) the text starts at (110, 78), and the padding puts the plate's
        // corner at (105, 75).
        const QRectF text(anchor + QPointF(10, -22), QSizeF(metrics.horizontalAdvance(route.label), metrics.height()));
        const QRectF own = text.adjusted(-5, -3, 5, 3);
        const qreal lift = placed.liftFor(own, mMaximumLabelLift);
        if (lift > mMaximumLabelLift)
            continue;
        // Only labels that are shown take up room; a hidden one does not push later ones up.
        placed.add(own.translated(0, -lift));
        mLabels.append({i, own.translated(0, -lift)});
    }
}

void TrovaAutoRouteBundle::paintLabel(QPainter *painter, const PlacedLabel &label, qreal opacity) const
{
    const Route &route = mRoutes.at(label.route);
    painter->setOpacity(route.id == mDimmedId ? opacity * mDimmedOpacity : opacity);
    painter->setPen(cosmeticPen(route.colour, 1));
    painter->setBrush(withAlpha(mLabelColours.plate, 210));
    painter->drawRect(label.plate);
    painter->setPen(mLabelColours.text);
    const QFontMetricsF metrics(painter->font());
    // drawText() takes the baseline, so the ascent is added to the 5 and 3 pixels of padding that
    // layOutLabels() put around the text.
    painter->drawText(label.plate.topLeft() + QPointF(5, 3 + metrics.ascent()), route.label);
}
