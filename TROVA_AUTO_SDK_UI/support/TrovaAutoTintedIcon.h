#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>

// An icon drawn in one colour: its image (an SVG, or any image Qt reads) at
// the item's size, every pixel in the colour with the image's own alpha.
// Drawn with a painter, not a shader, so that it shows where Qt Quick draws
// in software as where it draws on a graphics card. AutoIcon in QML;
// TrovaAuto.Controls 1.0 to every QML engine of the process.
class TrovaAutoTintedIcon : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit TrovaAutoTintedIcon(QQuickItem *parent = nullptr);

    QUrl source() const { return mSource; }
    void setSource(const QUrl &source);
    QColor color() const { return mColor; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void colorChanged();

private:
    QImage tinted(const QSize &pixels) const;

    QUrl mSource;
    QColor mColor = Qt::black;
    // The last image drawn, kept until its source, colour or size changes.
    mutable QImage mImage;
};
