#pragma once

#include <QBrush>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <functional>
#include <optional>

class QPainter;
class QRectF;
class QWidget;

// A view's background kept as one image of its viewport. Unlike the view's
// own background cache it is drawn again only when what it shows has
// changed, not whenever someone resets the view's cached content: the
// workbench forces repaints after zooms and overlay changes, and a network
// of a hundred thousand links would be drawn anew each time. A pan by
// whole pixels shifts the image and draws only the strips it uncovers.
// What is out of date is drawn a part per paint, so that the window
// answers between the parts of a large network; a pan meanwhile keeps the
// parts drawn.
class BackgroundPicture
{
public:
    // What the picture shows besides the view's zoom and place.
    struct Content
    {
        // Counts the changes of what the scene draws in its background.
        quint64 revision = 0;
        // The viewport's own fill, under the background.
        QBrush fill;
        QBrush sceneBrush;

        bool operator==(const Content &other) const
        {
            return revision == other.revision && fill == other.fill && sceneBrush == other.sceneBrush;
        }
    };
    // Draws the part of the background of the scene rectangle that starts
    // at `from` (0 for the first) with the painter; returns where the next
    // part starts, none when all is drawn.
    using Draw = std::function<std::optional<int>(QPainter &painter, const QRectF &sceneRect, int from)>;

    // Paints the picture with the viewport's painter, whose world transform
    // is the view's, after drawing the next part of what is out of date.
    // False while parts are left to draw.
    bool paint(QPainter &painter, const QWidget &viewport, const Content &content, const Draw &draw);
    // Lets the image go: the next paint starts it afresh.
    void clear() { mPixmap = QPixmap(); }

private:
    bool kept(const QTransform &transform, const QRect &area, qreal pixelRatio, const Content &content);

    // A region left to draw, and the part it goes on from. The regions
    // left do not overlap: a pan adds what it uncovered.
    struct Stale
    {
        QRegion region;
        int next = 0;
    };

    QPixmap mPixmap;
    QTransform mTransform;
    Content mContent;
    QVector<Stale> mStale;
};
