#include "TrovaAutoTintedIcon.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QQmlFile>
#include <QQuickWindow>
#include <QtQml>

#include <cmath>

TrovaAutoTintedIcon::TrovaAutoTintedIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TrovaAutoTintedIcon::setSource(const QUrl &source)
{
    if (mSource == source)
        return;
    mSource = source;
    mImage = QImage();
    update();
    emit sourceChanged();
}

void TrovaAutoTintedIcon::setColor(const QColor &color)
{
    if (mColor == color)
        return;
    mColor = color;
    mImage = QImage();
    update();
    emit colorChanged();
}

void TrovaAutoTintedIcon::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (pixels.isEmpty() || mSource.isEmpty())
        return;
    if (mImage.size() != pixels)
        mImage = tinted(pixels);
    painter->drawImage(QRectF(0, 0, width(), height()), mImage);
}

// The image read at the size it is drawn (an SVG drawn sharp at any size),
// then filled with the colour where it is not transparent.
QImage TrovaAutoTintedIcon::tinted(const QSize &pixels) const
{
    QImageReader reader(QQmlFile::urlToLocalFileOrQrc(mSource));
    reader.setScaledSize(pixels);
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&image);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), mColor);
    return image;
}

namespace {

// Known to every QML engine of the process, the workbench's and the tests',
// as TrovaAuto.Controls 1.0.
void registerTintedIcon()
{
    qmlRegisterType<TrovaAutoTintedIcon>("TrovaAuto.Controls", 1, 0, "TrovaAutoTintedIcon");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTintedIcon)
