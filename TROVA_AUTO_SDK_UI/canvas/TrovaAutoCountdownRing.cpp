#include "TrovaAutoCountdownRing.h"

#include "TrovaAutoCanvasPaint.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

QFont labelFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    return font;
}

// One laid-out text per distinct label and size, shared by every ring that
// shows it. Countdowns show a few hundred labels at most; the cache starts
// over should it ever grow past that many.
QStaticText sharedLabel(const QString &text, int pixelSize)
{
    static QHash<QString, QStaticText> labels;
    const QString key = QString::number(pixelSize) + QLatin1Char(':') + text;
    auto found = labels.constFind(key);
    if (found != labels.cend())
        return *found;
    if (labels.size() >= 4096)
        labels.clear();
    QStaticText label(text);
    label.setTextFormat(Qt::PlainText);
    label.setPerformanceHint(QStaticText::AggressiveCaching);
    label.prepare(QTransform(), labelFont(pixelSize));
    return *labels.insert(key, label);
}

} // namespace

TrovaAutoCountdownRing::TrovaAutoCountdownRing(const QRectF &ring, double remaining, double total, const Style &style,
                                               QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , mRing(ring)
    , mStyle(style)
    , mArc(TrovaAutoCanvasPaint::countdownArc(ring, remaining, total))
    , mLabel(sharedLabel(QStringLiteral("%1s").arg(remaining, 0, 'f', 1), style.textPixelSize))
{
    const QSizeF size = mLabel.size();
    mLabelPos = ring.center() - QPointF(size.width() / 2, size.height() / 2);
    const qreal pen = std::max(style.trackPen.widthF(), style.arcPen.widthF());
    mBounds = ring.adjusted(-pen, -pen, pen, pen) | QRectF(mLabelPos, size);
}

void TrovaAutoCountdownRing::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(mStyle.trackPen);
    painter->setBrush(mStyle.face);
    painter->drawEllipse(mRing);
    painter->setPen(mStyle.arcPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(mArc);
    painter->setFont(labelFont(mStyle.textPixelSize));
    painter->setPen(mStyle.textColour);
    painter->drawStaticText(mLabelPos, mLabel);
}
