#pragma once

#include <QGraphicsScene>

namespace TROVA_NET { class RoadNet; }

// The road network drawn as graphics items: lanes and lane connectors as
// filled outlines with their edges, signal lamps as small discs. One scene
// unit is one metre, as in the network.
class RoadNetworkScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit RoadNetworkScene(QObject *parent = nullptr);

    // Replaces what the scene shows by the network.
    void showNetwork(const TROVA_NET::RoadNet &net);
    void clearNetwork();
    // The rectangle the network covers (its road bounds); null when there is
    // none.
    QRectF networkRect() const { return mNetworkRect; }

    void setLightTheme(bool light);

private:
    struct Palette;
    const Palette &palette() const;
    // Adds a link or lane connector; the rectangle around its outline.
    QRectF addSection(const QPolygonF &outline, const QVector<QVector<QPointF>> &edges, bool connector);
    void recolour();

    QList<QGraphicsItem *> mLinkItems;
    QList<QGraphicsItem *> mConnectorItems;
    QList<QGraphicsItem *> mEdgeItems;
    QList<QGraphicsItem *> mLampItems;
    QRectF mNetworkRect;
    bool mLightTheme = false;
};
