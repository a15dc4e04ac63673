#pragma once

#include <QGraphicsObject>
#include <QHash>
#include <QVector>

// The binding markers of every signal lamp as one item: a disc per lamp in
// the binding's colours (blue: bound to a controller and a phase, orange:
// not), sized in pixels at any zoom, with its own hit test and blink. A
// thousand lamps make one item, not a thousand.
class TrovaAutoLampMarkers : public QGraphicsObject
{
    Q_OBJECT

public:
    struct Lamp
    {
        qlonglong id = 0;
        qlonglong controllerId = 0;
        qlonglong phaseId = 0;
        QPointF position;
        bool bound() const { return controllerId >= 1 && phaseId >= 1; }
    };

    // Pixels: a click within the hit radius of a lamp's centre hits it.
    static constexpr qreal HitRadius = 13;
    static constexpr qreal DiscRadius = 7;
    static constexpr qreal DimOpacity = 0.12;

    explicit TrovaAutoLampMarkers(QVector<Lamp> lamps, QGraphicsItem *parent = nullptr);

    const QVector<Lamp> &lamps() const { return mLamps; }
    bool contains(qlonglong lampId) const { return mIndex.contains(lampId); }
    QPointF position(qlonglong lampId) const;
    // The mean position of the controller's bound lamps; false without any.
    bool controllerCentre(qlonglong controllerId, QPointF *centre) const;
    // The topmost lamp within the hit radius of a viewport point; 0 for none.
    qlonglong lampAt(const QPointF &viewportPoint, const QTransform &sceneToViewport) const;

    static QColor discColor(bool bound);
    static QColor outlineColor(bool bound);

    // Dims a controller's bound lamps, or one lamp, or (both 0) none.
    void setDimmed(qlonglong controllerId, qlonglong lampId);
    qreal opacityOf(qlonglong lampId) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool dimmed(const Lamp &lamp) const;
    void fitMargin(qreal viewScale);

    QVector<Lamp> mLamps;
    QHash<qlonglong, int> mIndex;
    QRectF mCentres;
    // The hit radius in scene units at the smallest zoom painted so far.
    qreal mMargin = 0;
    qlonglong mDimmedController = 0;
    qlonglong mDimmedLamp = 0;
};
