/*
 * Turns a call described by data (an operation name, a list of variants and a thread number) into
 * a real call of a virtual on a pedestrian object. Each interface has a table from name to a small
 * function that unpacks the arguments and wraps the answer; dispatch() looks the name up and
 * runOn() picks the thread. The same code also makes the probe's own regions, queues and
 * pedestrians, keeps them in static containers, and exposes the log they write to. Calls that take
 * or return objects have typed functions outside the tables.
 */
#include "ProbePedestrianHost.h"

#include "ProbePedestrianObjects.h"
#include "ProbeRuns.h"
#include "ProbeThreads.h"

#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QPolygonF>

#include <basewrapper.h>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

namespace {

// One callable entry: it gets the object and the raw argument list, and returns an invalid variant
// when the method has no answer.
template<class Object>
using Operation = std::function<QVariant(Object *, const QVariantList &)>;
// Keyed by the exact, case-sensitive name that the caller passes as the operation.
template<class Object>
using Operations = QHash<QString, Operation<Object>>;

// An index past the end yields an invalid variant, which toInt() turns into 0, so a missing unit
// becomes the enumerator with value 0.
UnitOfMeasure unitAt(const QVariantList &arguments, int index)
{
    return UnitOfMeasure(arguments.value(index).toInt());
}

// Builds an open path of straight lines. The points (0, 0), (4, 0), (4, 3) give one moveTo and two
// lineTo, so elementCount() is 3; an empty list gives an empty path.
QPainterPath pathOf(const QVariant &points)
{
    QPainterPath path;
    const QVariantList list = points.toList();
    for (int i = 0; i < list.size(); ++i) {
        // The first point must be a moveTo, otherwise the path would begin with a line from the
        // origin.
        if (i == 0)
            path.moveTo(list[i].toPointF());
        else
            path.lineTo(list[i].toPointF());
    }
    return path;
}

// Runs the call where `thread` says, with the interpreter lock given up
// (the Python methods the call reaches take it).
QVariant runOn(int thread, const std::function<QVariant()> &call)
{
    // The answer travels back as the return value of onNativeThread().
    if (thread == 1)
        return onNativeThread<QVariant>(call);
    if (thread == 2) {
        // The lambda writes into this local by reference, so the code relies on
        // runOnSimulationThread() returning only after the call has run.
        QVariant result;
        runOnSimulationThread([&] { result = call(); });
        return result;
    }
    // Thread 0 ends up here, and so does any number other than 1 and 2.
    return call();
}

// Common end of all the by-name functions. An unknown name and a null object give the same answer,
// the string "no such call", and in both cases no thread is involved. A caller can therefore tell
// a mistyped name from a method without an answer, which gives an invalid variant.
template<class Object>
QVariant dispatch(const Operations<Object> &operations, Object *object, const QString &operation,
                  const QVariantList &arguments, int thread)
{
    // For an unknown name value() returns a default-constructed std::function, which tests as
    // false below.
    const Operation<Object> call = operations.value(operation);
    if (!call || !object)
        return QStringLiteral("no such call");
    // Capturing by reference works because runOn() is expected to finish the call before it
    // returns; the arguments and the entry live in this frame.
    return runOn(thread, [&] { return call(object, arguments); });
}

// The operations of the region base, through whichever declared type.
template<class Object>
Operations<Object> pathRegionOperations()
{
    // Being a template, the table makes each call through a pointer of type Object. The same name
    // can thus be tried through IPedestrianPathRegionBase and through IPedestrianRegion, which may
    // hold different addresses for one object. Ids are widened to qlonglong because QVariant has
    // no constructor for long.
    return {
        {QStringLiteral("getId"), [](Object *r, const QVariantList &) { return QVariant(qlonglong(r->getId())); }},
        {QStringLiteral("getName"), [](Object *r, const QVariantList &) { return QVariant(r->getName()); }},
        {QStringLiteral("setName"),
         [](Object *r, const QVariantList &a) {
             r->setName(a.value(0).toString());
             return QVariant();
         }},
        {QStringLiteral("getRegionColor"),
         [](Object *r, const QVariantList &) { return QVariant(r->getRegionColor()); }},
        {QStringLiteral("setRegionColor"),
         [](Object *r, const QVariantList &a) {
             r->setRegionColor(a.value(0).value<QColor>());
             return QVariant();
         }},
        {QStringLiteral("getPosition"),
         [](Object *r, const QVariantList &a) { return QVariant(r->getPosition(unitAt(a, 0))); }},
        {QStringLiteral("setPosition"),
         [](Object *r, const QVariantList &a) {
             // Takes two arguments, the point first and then the unit, whereas getPosition has its
             // unit at index 0.
             r->setPosition(a.value(0).toPointF(), unitAt(a, 1));
             return QVariant();
         }},
        {QStringLiteral("getGType"), [](Object *r, const QVariantList &) { return QVariant(r->getGType()); }},
        {QStringLiteral("isEvaluationRegion"),
         [](Object *r, const QVariantList &) { return QVariant(r->isEvaluationRegion()); }},
        {QStringLiteral("setEvaluationRegion"),
         [](Object *r, const QVariantList &a) {
             r->setEvaluationRegion(a.value(0).toBool());
             return QVariant();
         }},
    };
}

// Starts from the base table and adds the names specific to IPedestrianRegion. Inserting a name
// that the base table already has would replace that entry. Obstacle and passenger operations are
// not included: asking region() for "isObstacle" gives "no such call", and obstacleRegion() has to
// be used.
Operations<IPedestrianRegion> regionOperations()
{
    Operations<IPedestrianRegion> operations = pathRegionOperations<IPedestrianRegion>();
    operations.insert({
        {QStringLiteral("getExpectSpeedFactor"),
         [](IPedestrianRegion *r, const QVariantList &) { return QVariant(r->getExpectSpeedFactor()); }},
        {QStringLiteral("setExpectSpeedFactor"),
         [](IPedestrianRegion *r, const QVariantList &a) {
             r->setExpectSpeedFactor(a.value(0).toDouble());
             return QVariant();
         }},
        {QStringLiteral("getElevation"),
         [](IPedestrianRegion *r, const QVariantList &) { return QVariant(r->getElevation()); }},
        {QStringLiteral("setElevation"),
         [](IPedestrianRegion *r, const QVariantList &a) {
             r->setElevation(a.value(0).toDouble());
             return QVariant();
         }},
        {QStringLiteral("getPolygon"),
         [](IPedestrianRegion *r, const QVariantList &a) { return QVariant(r->getPolygon(a.value(0).toBool())); }},
        {QStringLiteral("getLayerId"),
         [](IPedestrianRegion *r, const QVariantList &) { return QVariant(qlonglong(r->getLayerId())); }},
        {QStringLiteral("setLayerId"),
         [](IPedestrianRegion *r, const QVariantList &a) {
             // The reverse of the widening in getLayerId: the variant is read as qlonglong and
             // narrowed to the long of the interface.
             r->setLayerId(long(a.value(0).toLongLong()));
             return QVariant();
         }},
    });
    return operations;
}

// Makes a table entry from a pointer to a one-argument method. Calling through the member pointer
// still dispatches virtually, so an override is reached. A missing argument, or one that cannot be
// converted, arrives as a default-constructed value, such as false or (0, 0).
template<class Object, typename Value>
Operation<Object> hostSetter(void (Object::*set)(Value))
{
    // decay_t strips const and the reference, because QVariant::value() needs a plain type: a
    // setter taking const QPointF & reads a QPointF.
    return [set](Object *object, const QVariantList &a) {
        (object->*set)(a.value(0).value<std::decay_t<Value>>());
        return QVariant();
    };
}

// Counterpart of hostSetter() for methods without arguments. It matches non-const methods only,
// and fromValue() keeps the method's own type in the variant, for example QVector2D for a speed.
template<class Object, typename Value>
Operation<Object> hostGetter(Value (Object::*get)())
{
    return [get](Object *object, const QVariantList &) { return QVariant::fromValue((object->*get)()); };
}

// Plain getters and setters use the helpers. Entries are written out where the helpers don't fit:
// ids of type long, a path built from points, two arguments, or no argument and no answer. The
// region and queue accessors are missing from the table since they deal in object pointers.
Operations<IPedestrian> pedestrianOperations()
{
    using P = IPedestrian;
    return {
        {QStringLiteral("getId"), [](P *p, const QVariantList &) { return QVariant(qlonglong(p->getId())); }},
        {QStringLiteral("getRadius"), hostGetter(&P::getRadius)},
        {QStringLiteral("getWeight"), hostGetter(&P::getWeight)},
        {QStringLiteral("getColor"), hostGetter(&P::getColor)},
        {QStringLiteral("getPos"), hostGetter(&P::getPos)},
        {QStringLiteral("getAngle"), hostGetter(&P::getAngle)},
        {QStringLiteral("getDirection"), hostGetter(&P::getDirection)},
        {QStringLiteral("getElevation"), hostGetter(&P::getElevation)},
        {QStringLiteral("getSpeed"), hostGetter(&P::getSpeed)},
        {QStringLiteral("getDesiredSpeed"), hostGetter(&P::getDesiredSpeed)},
        {QStringLiteral("getMaxSpeed"), hostGetter(&P::getMaxSpeed)},
        {QStringLiteral("getAcce"), hostGetter(&P::getAcce)},
        {QStringLiteral("getMaxAcce"), hostGetter(&P::getMaxAcce)},
        {QStringLiteral("getEuler"), hostGetter(&P::getEuler)},
        {QStringLiteral("getSpeedEuler"), hostGetter(&P::getSpeedEuler)},
        {QStringLiteral("getWallFDirection"), hostGetter(&P::getWallFDirection)},
        {QStringLiteral("getPedestrianTypeId"),
         [](P *p, const QVariantList &) { return QVariant(qlonglong(p->getPedestrianTypeId())); }},
        {QStringLiteral("setPedestrianTrajectory"),
         [](P *p, const QVariantList &a) {
             p->setPedestrianTrajectory(pathOf(a.value(0)));
             return QVariant();
         }},
        {QStringLiteral("moveTo"),
         [](P *p, const QVariantList &a) {
             p->moveTo(a.value(0).toPointF(), a.value(1).toPointF());
             return QVariant();
         }},
        {QStringLiteral("setTempTargetPos"), hostSetter(&P::setTempTargetPos)},
        {QStringLiteral("getTargetDist"), hostGetter(&P::getTargetDist)},
        {QStringLiteral("getQueuePassStatus"), hostGetter(&P::getQueuePassStatus)},
        {QStringLiteral("setQueuePassStatus"), hostSetter(&P::setQueuePassStatus)},
        {QStringLiteral("stop"),
         [](P *p, const QVariantList &) {
             p->stop();
             return QVariant();
         }},
    };
}

// addPedestrian is absent here because its argument is an object; it has its own typed function
// below.
Operations<IPedestrianQueue> queueOperations()
{
    using Q = IPedestrianQueue;
    return {
        {QStringLiteral("moveQueue"), hostSetter(&Q::moveQueue)},
        {QStringLiteral("getEnqueuePos"), hostGetter(&Q::getEnqueuePos)},
        {QStringLiteral("getStartPos"), hostGetter(&Q::getStartPos)},
        {QStringLiteral("getEndPos"), hostGetter(&Q::getEndPos)},
        {QStringLiteral("getMiddlePos"), hostGetter(&Q::getMiddlePos)},
        {QStringLiteral("setQueuePath"),
         [](Q *q, const QVariantList &a) {
             q->setQueuePath(pathOf(a.value(0)));
             return QVariant();
         }},
    };
}

// Owns every region made here. Each one sits behind its own unique_ptr and nothing is ever
// removed, so a pointer handed out stays valid while the container exists.
std::deque<std::unique_ptr<ProbePedestrianObjects::Region>> &regions()
{
    static std::deque<std::unique_ptr<ProbePedestrianObjects::Region>> all;
    return all;
}

} // namespace

IPedestrianRegion *ProbePedestrianHost::newRegion(long id)
{
    return regions().emplace_back(std::make_unique<ProbePedestrianObjects::Region>(id)).get();
}

// The region is created in full and converted on return, so the static type seen by the caller is
// the base while the dynamic type is still Region.
IPedestrianPathRegionBase *ProbePedestrianHost::newRegionAsBase(long id)
{
    return newRegion(id);
}

IPedestrianQueue *ProbePedestrianHost::newQueue()
{
    // Holds the queues by value: emplace_back() on a deque leaves references to existing elements
    // valid, which a vector would not do when it grows.
    static std::deque<ProbePedestrianObjects::Queue> all;
    return &all.emplace_back();
}

// The region and queue are stored as bare pointers, may be null, and must outlive their use
// through the pedestrian.
IPedestrian *ProbePedestrianHost::newPedestrian(long id, IPedestrianRegion *region, IPedestrianQueue *queue)
{
    static std::deque<std::unique_ptr<ProbePedestrianObjects::Pedestrian>> all;
    return all.emplace_back(std::make_unique<ProbePedestrianObjects::Pedestrian>(id, region, queue)).get();
}

// Returns a copy of the log, so a later clearCalls() doesn't empty a list the caller already has.
QStringList ProbePedestrianHost::calls()
{
    return ProbePedestrianObjects::callLog();
}

void ProbePedestrianHost::clearCalls()
{
    ProbePedestrianObjects::callLog().clear();
}

// An implicit upcast: the compiler applies whatever offset the base part has within the region.
IPedestrianPathRegionBase *ProbePedestrianHost::asPathRegionBase(IPedestrianRegion *region)
{
    return region;
}

// The cast goes sideways between interfaces and is resolved at run time; the result is null if the
// object doesn't implement IObstacleRegion.
IObstacleRegion *ProbePedestrianHost::asObstacleRegion(IPedestrianRegion *region)
{
    return dynamic_cast<IObstacleRegion *>(region);
}

IPassengerRegion *ProbePedestrianHost::asPassengerRegion(IPedestrianRegion *region)
{
    return dynamic_cast<IPassengerRegion *>(region);
}

// The parameter has already been converted to the base type when it gets here, so its number shows
// the address that conversion produced. It should equal pathRegionBaseAddressOf() for the same
// region; a difference means that the pointer was passed on without the right offset.
quintptr ProbePedestrianHost::pathRegionBaseAddress(IPedestrianPathRegionBase *base)
{
    return quintptr(base);
}

quintptr ProbePedestrianHost::pathRegionBaseAddressOf(IPedestrianRegion *region)
{
    return quintptr(static_cast<IPedestrianPathRegionBase *>(region));
}

// The order of the tests matters: the first makes the cast to PyTypeObject valid, and the second
// makes sure that this is a Shiboken type before hasCast() reads Shiboken's data from it. Any
// other Python object simply gives false.
bool ProbePedestrianHost::hasCastFunction(PyObject *type)
{
    return PyType_Check(type) && Shiboken::ObjectType::checkType(reinterpret_cast<PyTypeObject *>(type))
           && Shiboken::ObjectType::hasCast(reinterpret_cast<SbkObjectType *>(type));
}

QVariant ProbePedestrianHost::pathRegionBase(IPedestrianPathRegionBase *region, const QString &operation,
                                             const QVariantList &arguments, int thread)
{
    // Built once, on the first call and on the calling thread, before dispatch() moves to another
    // one. The other by-name functions keep their tables in the same way.
    static const Operations<IPedestrianPathRegionBase> operations = pathRegionOperations<IPedestrianPathRegionBase>();
    return dispatch(operations, region, operation, arguments, thread);
}

QVariant ProbePedestrianHost::region(IPedestrianRegion *region, const QString &operation, const QVariantList &arguments,
                                     int thread)
{
    static const Operations<IPedestrianRegion> operations = regionOperations();
    return dispatch(operations, region, operation, arguments, thread);
}

// The table is small enough to stand in place; both entries come from the helpers.
QVariant ProbePedestrianHost::obstacleRegion(IObstacleRegion *region, const QString &operation,
                                             const QVariantList &arguments, int thread)
{
    static const Operations<IObstacleRegion> operations = {
        {QStringLiteral("isObstacle"), hostGetter(&IObstacleRegion::isObstacle)},
        {QStringLiteral("setObstacle"), hostSetter(&IObstacleRegion::setObstacle)},
    };
    return dispatch(operations, region, operation, arguments, thread);
}

QVariant ProbePedestrianHost::passengerRegion(IPassengerRegion *region, const QString &operation,
                                              const QVariantList &arguments, int thread)
{
    static const Operations<IPassengerRegion> operations = {
        {QStringLiteral("isBoardingArea"), hostGetter(&IPassengerRegion::isBoardingArea)},
        {QStringLiteral("setIsBoardingArea"), hostSetter(&IPassengerRegion::setIsBoardingArea)},
        {QStringLiteral("isAlightingArea"), hostGetter(&IPassengerRegion::isAlightingArea)},
        {QStringLiteral("setIsAlightingArea"), hostSetter(&IPassengerRegion::setIsAlightingArea)},
    };
    return dispatch(operations, region, operation, arguments, thread);
}

QVariant ProbePedestrianHost::pedestrian(IPedestrian *pedestrian, const QString &operation,
                                         const QVariantList &arguments, int thread)
{
    static const Operations<IPedestrian> operations = pedestrianOperations();
    return dispatch(operations, pedestrian, operation, arguments, thread);
}

QVariant ProbePedestrianHost::queue(IPedestrianQueue *queue, const QString &operation, const QVariantList &arguments,
                                    int thread)
{
    static const Operations<IPedestrianQueue> operations = queueOperations();
    return dispatch(operations, queue, operation, arguments, thread);
}

// Unlike the by-name calls, this and the functions after it run on the calling thread and have no
// null check for the object they are called on.
IPedestrianRegion *ProbePedestrianHost::regionOf(IPedestrian *pedestrian)
{
    return pedestrian->getRegion();
}

IPedestrianQueue *ProbePedestrianHost::curQueueOf(IPedestrian *pedestrian)
{
    return pedestrian->getCurQueue();
}

// A null queue is passed on as it is, which lets a caller take the pedestrian out of its queue.
void ProbePedestrianHost::setCurQueue(IPedestrian *pedestrian, IPedestrianQueue *queue)
{
    pedestrian->setCurQueue(queue);
}

void ProbePedestrianHost::addPedestrian(IPedestrianQueue *queue, IPedestrian *pedestrian)
{
    queue->addPedestrian(pedestrian);
}
