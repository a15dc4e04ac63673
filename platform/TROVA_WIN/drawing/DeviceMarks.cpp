/*
 * Collects squares in device pixels, one list per group, and paints each list with a single call.
 * A paint clears the lists, adds its marks, then draws them; lower group numbers end up
 * underneath.
 */
#include "DeviceMarks.h"

#include <QPainter>

#include <algorithm>

void DeviceMarks::clear()
{
    for (std::vector<QRect> &marks : mGroups)
        marks.clear();
}

void DeviceMarks::add(int group, const QPointF &devicePoint, qreal pixels)
{
    if (group >= int(mGroups.size()))
        mGroups.resize(size_t(group) + 1);
    // Rounded inline: thousands of marks a paint.
    const int side = std::max(LeastPixels, qRound(pixels));
    // Centred on the point: with side 2, x = 10.4 gives a left edge of qRound(9.4) = 9.
    mGroups[size_t(group)].emplace_back(qRound(devicePoint.x() - side / 2.0), qRound(devicePoint.y() - side / 2.0),
                                        side, side);
}

void DeviceMarks::draw(QPainter *painter, const std::function<QBrush(int group)> &brushOf) const
{
    if (std::all_of(mGroups.begin(), mGroups.end(), [](const std::vector<QRect> &marks) { return marks.empty(); }))
        return;
    painter->save();
    // The marks are already in device pixels, so the view's transform would misplace them.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    for (int group = 0; group < int(mGroups.size()); ++group) {
        const std::vector<QRect> &marks = mGroups[size_t(group)];
        if (marks.empty())
            continue;
        painter->setBrush(brushOf(group));
        painter->drawRects(marks.data(), int(marks.size()));
    }
    painter->restore();
}
