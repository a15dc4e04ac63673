#pragma once

#include <QBrush>
#include <QPointF>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

// Things only a pixel or two across at the view's zoom drawn as marks: a
// square of their colour, whole device pixels wide and at least LeastPixels,
// all those of a group drawn at once, group after group. Far cheaper than
// drawing thousands of shapes smoothed, and each stays visible. The room is
// kept between paints.
class DeviceMarks
{
public:
    static constexpr qreal BelowPixels = 3;
    static constexpr int LeastPixels = 2;

    // Whether a thing that many device pixels across is drawn as a mark.
    static bool fits(qreal pixels) { return pixels < BelowPixels; }

    void clear();
    // A mark of the group at the point in device pixels, for a thing that
    // many pixels across.
    void add(int group, const QPointF &devicePoint, qreal pixels);
    // In device pixels, without smoothing: whole-pixel squares fill fastest.
    void draw(QPainter *painter, const std::function<QBrush(int group)> &brushOf) const;

private:
    std::vector<std::vector<QRect>> mGroups;
};
