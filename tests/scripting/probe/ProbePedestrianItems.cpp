/*
 * Puts the host's real pedestrian graphics items within reach of a test. showSample() builds a
 * sample network and shows it in the single scene held by gScene; paths() then finds the items
 * there, and the cast functions hand one item out under its other types. newRegion() makes items
 * outside that scene, which the caller must free through one of the delete functions. Pointers
 * into the scene are valid until closeSample() or the next successful showSample().
 */
#include "ProbePedestrianItems.h"

#include <HostPedestrianItems.h>
#include <HostPedestrianRegions.h>
#include <PedestrianNetworkItem.h>
#include <RoadNet.h>
#include <RoadNetSamples.h>
#include <RoadNetworkScene.h>

#include <ICrosswalkSignalLamp.h>
#include <IHelpModifyPedestrianRegionSizeDotItem.h>

#include <QGraphicsRectItem>

#include <memory>
#include <thread>
#include <vector>

using namespace TROVA_NET;

namespace {

// Sole owner of the shown scene; null before the first sample and after closeSample().
std::unique_ptr<RoadNetworkScene> gScene;

// Fills in a record with the kind's own name and a width of 3. The id keeps the record's default
// here; newRegion() sets it afterwards.
RoadPedestrianRegion region(RoadPedestrianRegionKind kind, const QVector<QPointF> &points, qint64 layer)
{
    RoadPedestrianRegion region;
    region.kind = kind;
    region.name = RoadPedestrianNet::kindName(kind);
    region.points = points;
    region.layerId = layer;
    region.width = 3;
    return region;
}

// The further kinds, west of the plaza.
void addEveryKind(RoadNet &net)
{
    RoadPedestrianNet &pedestrians = net.pedestrians();
    // Needs a network that already has a layer. The id is copied out before addLayer() changes the
    // layers.
    const qint64 ground = pedestrians.layers().first().id;
    // Added ahead of the regions because the stair below needs this id.
    const qint64 upper = pedestrians.addLayer({0, QStringLiteral("Upper"), 5, true, false})->id;
    using Kind = RoadPedestrianRegionKind;
    pedestrians.addRegion(region(Kind::Triangle, {{0, -60}, {20, -60}, {10, -45}}, ground));
    pedestrians.addRegion(region(Kind::Polygon, {{25, -60}, {45, -60}, {45, -45}, {30, -40}}, ground));
    pedestrians.addRegion(region(Kind::FanShape, {{10, -20}}, ground));
    pedestrians.addRegion(region(Kind::Sidewalk, {{0, -80}, {20, -80}, {40, -70}}, ground));
    // The stair belongs to the ground layer and ends on the upper one, so it is the one region
    // here that links two layers.
    RoadPedestrianRegion stair = region(Kind::Stair, {{50, -80}, {50, -65}}, ground);
    stair.stair.endLayerId = upper;
    pedestrians.addRegion(stair);
}

// Searches the scene for the item that holds the pedestrian network. Null means that no scene is
// shown or that it has no such item, and paths() then returns an empty list.
PedestrianNetworkItem *networkItem()
{
    if (gScene) {
        for (QGraphicsItem *item : gScene->items()) {
            if (auto *network = dynamic_cast<PedestrianNetworkItem *>(item))
                return network;
        }
    }
    return nullptr;
}

} // namespace

QGraphicsScene *ProbePedestrianItems::showSample(const QString &kind)
{
    // The name is checked before anything is touched, so an unknown one returns null and leaves
    // the current scene in place.
    const bool everyKind = kind == QLatin1String("every-kind");
    if (!everyKind && kind != QLatin1String("plaza"))
        return nullptr;
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("plaza"), net);
    if (everyKind)
        addEveryKind(net);
    // Frees the old scene first. Assigning straight to gScene would build the new scene while the
    // old one still existed.
    closeSample();
    gScene = std::make_unique<RoadNetworkScene>();
    gScene->showNetwork(net);
    // The pointer is lent: gScene keeps ownership, so the caller must not delete it.
    return gScene.get();
}

void ProbePedestrianItems::closeSample()
{
    gScene.reset();
}

QList<IPedestrianPath *> ProbePedestrianItems::paths()
{
    QList<IPedestrianPath *> paths;
    if (PedestrianNetworkItem *network = networkItem()) {
        // Converted one by one, since a list of HostPedestrianPath pointers is not a list of
        // IPedestrianPath pointers and each upcast may shift the address.
        for (HostPedestrianPath *path : network->paths())
            paths.append(path);
    }
    return paths;
}

// QGraphicsItem and the interface are separate bases of a host item, so the type is looked up at
// run time. An item without that interface, or a null item, gives null; the casts below behave
// alike.
IPedestrianPathRegionBase *ProbePedestrianItems::asPathRegionBase(QGraphicsItem *item)
{
    return dynamic_cast<IPedestrianPathRegionBase *>(item);
}

IPedestrianRegion *ProbePedestrianItems::asRegion(QGraphicsItem *item)
{
    return dynamic_cast<IPedestrianRegion *>(item);
}

IObstacleRegion *ProbePedestrianItems::asObstacleRegion(QGraphicsItem *item)
{
    return dynamic_cast<IObstacleRegion *>(item);
}

IPassengerRegion *ProbePedestrianItems::asPassengerRegion(QGraphicsItem *item)
{
    return dynamic_cast<IPassengerRegion *>(item);
}

ISignalLamp *ProbePedestrianItems::asSignalLamp(QGraphicsItem *item)
{
    return dynamic_cast<ISignalLamp *>(item);
}

QObject *ProbePedestrianItems::asObject(QGraphicsItem *item)
{
    return dynamic_cast<QObject *>(item);
}

QGraphicsItem *ProbePedestrianItems::newRegion(const QString &kind)
{
    RoadPedestrianRegionKind regionKind;
    // regionKind is uninitialised until this call succeeds, so it may be read only after the
    // check.
    if (!RoadPedestrianNet::kindFromName(kind, &regionKind))
        return nullptr;
    // The same three points serve for whichever kind was asked for, on layer 1.
    RoadPedestrianRegion record = region(regionKind, {{0, 0}, {10, 5}, {4, 9}}, 1);
    // Every region made here gets id 1, so the id can't tell two of them apart.
    record.id = 1;
    return newHostPedestrianRegion(record, nullptr);
}

// QGraphicsItem has a virtual destructor, so the whole host item goes; an item still in a scene is
// removed from it by Qt. Null does nothing.
void ProbePedestrianItems::deleteItem(QGraphicsItem *item)
{
    delete item;
}

// Shares the items out by stride: with 7 items and 3 threads, the first thread deletes items 0, 3
// and 6, the second 1 and 4, the third 2 and 5. Each index is visited once, so the list must not
// name an item twice or contain a child along with its parent. With threads at 0 or below nothing
// is deleted.
void ProbePedestrianItems::deleteItemsOnThreads(const QList<QGraphicsItem *> &items, int threads)
{
    std::vector<std::thread> running;
    for (int first = 0; first < threads; ++first) {
        // first is captured by value because the loop goes on changing it; the list is captured by
        // reference, which holds because of the joins below.
        running.emplace_back([&items, first, threads] {
            for (int i = first; i < items.size(); i += threads)
                delete items[i];
        });
    }
    // Joining is required: destroying a joinable std::thread ends the process, and the list must
    // outlive its readers.
    for (std::thread &thread : running)
        thread.join();
}

bool ProbePedestrianItems::obscuredBy(QGraphicsItem *item, QGraphicsItem *other)
{
    return item && item->isObscuredBy(other);
}

bool ProbePedestrianItems::obscuredByAFreshItem(QGraphicsItem *item)
{
    // Lives on the stack and in no scene. It is destroyed on return, so whatever an override of
    // isObscuredBy keeps of it must not be used later.
    QGraphicsRectItem fresh(0, 0, 1, 1);
    return obscuredBy(item, &fresh);
}

// Null gives 0, which looks the same as a region whose id is 0.
long ProbePedestrianItems::idOf(IPedestrianPathRegionBase *region)
{
    return region ? region->getId() : 0;
}

bool ProbePedestrianItems::obstacleOf(IObstacleRegion *region)
{
    return region && region->isObstacle();
}
