#pragma once

#include <QtGlobal>

#include <functional>

class QGraphicsItemGroup;
class QGraphicsScene;

// The root item of one overlay family in the host's scene. The scene holds
// the root: when the host clears or destroys its scene, the root goes with
// it and the layer only forgets it (and runs the drop handler), so nothing
// is ever deleted twice.
class TrovaAutoOverlayLayer
{
public:
    explicit TrovaAutoOverlayLayer(qreal zValue);
    ~TrovaAutoOverlayLayer();
    TrovaAutoOverlayLayer(const TrovaAutoOverlayLayer &) = delete;
    TrovaAutoOverlayLayer &operator=(const TrovaAutoOverlayLayer &) = delete;

    // Null while the layer is empty.
    QGraphicsItemGroup *root() const;
    qreal zValue() const { return mZValue; }
    // Deletes the old root and adds a new, empty one to the scene.
    QGraphicsItemGroup *create(QGraphicsScene *scene);
    // Deletes the old root, lets `fill` put the items into a new one and
    // then adds it to the scene: the scene indexes the whole tree once
    // instead of at every item added.
    QGraphicsItemGroup *build(QGraphicsScene *scene, const std::function<void(QGraphicsItemGroup *)> &fill);
    // Empties the root the scene holds and returns it, or adds a new one:
    // layers redrawn with every frame of a run keep their root, so the
    // scene does not index a new one each time.
    QGraphicsItemGroup *refill(QGraphicsScene *scene);
    // Deletes the root with everything in it.
    void remove();
    // Runs when the scene deleted the root.
    void setDropHandler(std::function<void()> handler) { mDropHandler = std::move(handler); }

private:
    class Root;

    void rootDropped();

    Root *mRoot = nullptr;
    qreal mZValue;
    std::function<void()> mDropHandler;
};
