/*
 * Keeps a layer and its root item consistent whichever of them goes first. Each points at the
 * other: remove() cuts both pointers and then deletes the root, while a root deleted from
 * elsewhere reports back through its destructor, which clears the layer's pointer and runs the
 * drop handler.
 */
#include "TrovaAutoOverlayLayer.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

// Tells its layer when something else than the layer deletes it.
class TrovaAutoOverlayLayer::Root : public QGraphicsItemGroup
{
public:
    explicit Root(TrovaAutoOverlayLayer *layer)
        : mLayer(layer)
    {
    }
    ~Root() override
    {
        if (mLayer)
            mLayer->rootDropped();
    }

    TrovaAutoOverlayLayer *mLayer;
};

TrovaAutoOverlayLayer::TrovaAutoOverlayLayer(qreal zValue)
    : mZValue(zValue)
{
}

TrovaAutoOverlayLayer::~TrovaAutoOverlayLayer()
{
    remove();
}

QGraphicsItemGroup *TrovaAutoOverlayLayer::root() const
{
    return mRoot;
}

QGraphicsItemGroup *TrovaAutoOverlayLayer::create(QGraphicsScene *scene)
{
    remove();
    mRoot = new Root(this);
    mRoot->setZValue(mZValue);
    scene->addItem(mRoot);
    return mRoot;
}

QGraphicsItemGroup *TrovaAutoOverlayLayer::build(QGraphicsScene *scene,
                                                 const std::function<void(QGraphicsItemGroup *)> &fill)
{
    remove();
    auto *root = new Root(this);
    root->setZValue(mZValue);
    // root() is still null while the items are being added.
    fill(root);
    mRoot = root;
    scene->addItem(root);
    return root;
}

QGraphicsItemGroup *TrovaAutoOverlayLayer::refill(QGraphicsScene *scene)
{
    // A root in another scene is replaced, not emptied.
    if (!mRoot || mRoot->scene() != scene)
        return create(scene);
    qDeleteAll(mRoot->childItems());
    return mRoot;
}

void TrovaAutoOverlayLayer::remove()
{
    Root *root = mRoot;
    if (!root)
        return;
    // Both links are cut before the delete, so the destructor does not run the drop handler.
    mRoot = nullptr;
    root->mLayer = nullptr;
    delete root;
}

void TrovaAutoOverlayLayer::rootDropped()
{
    mRoot = nullptr;
    if (mDropHandler)
        mDropHandler();
}
