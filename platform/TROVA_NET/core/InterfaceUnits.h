#pragma once

#include <LengthConversion.h>
#include <TrovaEnums.h>

#include <QList>
#include <QPointF>
#include <QVector3D>
#include <QVector>

namespace TROVA_NET {

// The units of the host API's interface objects over the model, which keeps
// metres and km/h. Metric is those; Pixel is the scene pixels of m2p (per
// second for speeds); Default answers as Metric does.
namespace InterfaceUnits {

inline bool inPixels(UnitOfMeasure unit)
{
    return unit == Pixel;
}

inline qreal length(qreal metres, UnitOfMeasure unit)
{
    return inPixels(unit) ? m2p(metres) : metres;
}

inline qreal metres(qreal length, UnitOfMeasure unit)
{
    return inPixels(unit) ? p2m(length) : length;
}

inline QPointF point(QPointF metres, UnitOfMeasure unit)
{
    return inPixels(unit) ? QPointF(m2p(metres.x()), m2p(metres.y())) : metres;
}

inline QPointF metres(QPointF point, UnitOfMeasure unit)
{
    return inPixels(unit) ? QPointF(p2m(point.x()), p2m(point.y())) : point;
}

inline QList<QPointF> points(const QVector<QPointF> &metres, UnitOfMeasure unit)
{
    QList<QPointF> result;
    result.reserve(metres.size());
    for (QPointF p : metres)
        result.append(point(p, unit));
    return result;
}

// The model lies in a plane: every height is 0.
inline QList<QVector3D> points3D(const QVector<QPointF> &metres, UnitOfMeasure unit)
{
    QList<QVector3D> result;
    result.reserve(metres.size());
    for (QPointF p : metres)
        result.append(QVector3D(point(p, unit)));
    return result;
}

// The points with their heights, one for each (0 where none is given).
inline QList<QVector3D> points3D(const QVector<QPointF> &metres, const QVector<qreal> &heights, UnitOfMeasure unit)
{
    QList<QVector3D> result = points3D(metres, unit);
    for (int i = 0; i < result.size() && i < heights.size(); ++i)
        result[i].setZ(float(length(heights.at(i), unit)));
    return result;
}

inline qreal speed(qreal kmh, UnitOfMeasure unit)
{
    return inPixels(unit) ? m2p(kmh / 3.6) : kmh;
}

inline qreal kmh(qreal speed, UnitOfMeasure unit)
{
    return inPixels(unit) ? p2m(speed) * 3.6 : speed;
}

} // namespace InterfaceUnits
} // namespace TROVA_NET
