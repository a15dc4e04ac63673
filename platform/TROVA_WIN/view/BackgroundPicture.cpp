#include "BackgroundPicture.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

bool sameZoom(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22() && a.m13() == 0
           && a.m23() == 0 && b.m13() == 0 && b.m23() == 0;
}

// How far the picture moved, when by whole pixels, logical and device
// alike, and by less than the viewport: only then is some of it kept.
std::optional<QPoint> wholePixelShift(const QTransform &from, const QTransform &to, qreal pixelRatio, QSize area)
{
    const QPointF shift(to.dx() - from.dx(), to.dy() - from.dy());
    const auto whole = [](qreal value) { return std::abs(value - std::round(value)) < 1e-6; };
    if (!(std::abs(shift.x()) < area.width() && std::abs(shift.y()) < area.height()) || !whole(shift.x())
        || !whole(shift.y()) || !whole(shift.x() * pixelRatio) || !whole(shift.y() * pixelRatio))
        return std::nullopt;
    return shift.toPoint();
}

} // namespace

// Whether the picture still shows the background, but for what a pan
// uncovered, which it is shifted for; what is left to draw moves with it.
bool BackgroundPicture::kept(const QTransform &transform, const QRect &area, qreal pixelRatio, const Content &content)
{
    if (mPixmap.isNull() || mPixmap.size() != area.size() * pixelRatio || mPixmap.devicePixelRatio() != pixelRatio
        || !(content == mContent) || !sameZoom(transform, mTransform))
        return false;
    const std::optional<QPoint> shift = wholePixelShift(mTransform, transform, pixelRatio, area.size());
    if (!shift)
        return false;
    if (!shift->isNull()) {
        mPixmap.scroll(qRound(shift->x() * pixelRatio), qRound(shift->y() * pixelRatio), mPixmap.rect());
        for (Stale &stale : mStale)
            stale.region = stale.region.translated(*shift) & area;
        mStale.erase(std::remove_if(mStale.begin(), mStale.end(), [](const Stale &s) { return s.region.isEmpty(); }),
                     mStale.end());
        mStale.append({QRegion(area) - QRegion(area.translated(*shift)), 0});
    }
    return true;
}

bool BackgroundPicture::paint(QPainter &painter, const QWidget &viewport, const Content &content, const Draw &draw)
{
    const QTransform transform = painter.worldTransform();
    const qreal pixelRatio = viewport.devicePixelRatioF();
    const QRect area = viewport.rect();
    if (!kept(transform, area, pixelRatio, content)) {
        mPixmap = QPixmap(area.size() * pixelRatio);
        mPixmap.setDevicePixelRatio(pixelRatio);
        mStale = {{area, 0}};
    }
    mTransform = transform;
    mContent = content;
    // What a pan uncovered last first: it shows what was there before.
    if (!mStale.isEmpty()) {
        Stale &stale = mStale.last();
        QPainter picture(&mPixmap);
        picture.setClipRegion(stale.region);
        if (stale.next == 0) {
            picture.setCompositionMode(QPainter::CompositionMode_Source);
            picture.fillRect(stale.region.boundingRect(), content.fill);
            picture.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        picture.setWorldTransform(transform);
        const std::optional<int> next =
            draw(picture, transform.inverted().mapRect(QRectF(stale.region.boundingRect())), stale.next);
        if (next)
            stale.next = *next;
        else
            mStale.removeLast();
    }
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawPixmap(QPoint(), mPixmap);
    painter.restore();
    return mStale.isEmpty();
}
