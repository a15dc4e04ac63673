/*
 * Builds sample or loaded networks, runs simulations over them and answers queries about the
 * latest run. Each start function fills a new ProbeRun and passes it to startOn, except
 * startAgain, which reuses the last one. The calling thread steps the simulation until run() moves
 * it into a runner with its own thread; from then on, functions that need the simulation directly
 * do nothing or report failure, and work has to be passed to that thread. Ending a run drops the
 * simulation but keeps the network and its objects.
 */
#include "ProbeSimulation.h"

#include "ProbeRuns.h"

#include <CustomerSimulator.h>
#include <IRouting.h>
#include <IPedestrian.h>
#include <IPedestrianQueue.h>
#include <IPedestrianRegion.h>
#include <RoadFlow.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetFile.h>
#include <RoadNetInterfaces.h>
#include <RoadNetSamples.h>
#include <Simulation.h>
#include <SimulationInterfaces.h>
#include <SimulationNetwork.h>
#include <SimulationRunner.h>
#include <deque>
#include <future>
#include <memory>

using namespace TROVA_MODEL;

namespace {

// The member order matters: destruction runs backwards, so runner and simulation go before the
// objects they were given, and those before the network they were built on.
struct ProbeRun
{
    TROVA_NET::RoadNet net;
    // Made once per network and kept across startAgain(), so pointers handed out earlier stay the
    // same.
    std::unique_ptr<TROVA_NET::RoadNetInterfaces> objects;
    // Stepped here until it runs on a thread of its own.
    std::unique_ptr<Simulation> simulation;
    // Owns the simulation once run() has been called; the pointer above is then null.
    std::unique_ptr<SimulationRunner> runner;
    // The simulation the runner steps.
    const Simulation *onThread = nullptr;
    // Borrowed from the simulation. Being non-null is what marks the run as live for current().
    SimulationInterfaces *interfaces = nullptr;
};

// A deque, because adding at its end leaves references to earlier runs valid. Runs are added but
// not removed, which keeps the networks of ended ones alive.
std::deque<ProbeRun> &runs()
{
    static std::deque<ProbeRun> all;
    return all;
}

// The last run if it is live; null when there is none, when it was ended or when its start failed.
ProbeRun *current()
{
    ProbeRun *run = runs().empty() ? nullptr : &runs().back();
    return run && run->interfaces ? run : nullptr;
}

// Translates the road network into a simulation network and starts on it. If that fails,
// interfaces stays null and so the run does not count as live. The network must be complete by
// now, since the simulation is built from it as it stands.
QString startOn(ProbeRun &run)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(run.net, network, &error))
        return error;
    if (!run.objects)
        run.objects = std::make_unique<TROVA_NET::RoadNetInterfaces>(run.net);
    run.simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
    run.interfaces = &run.simulation->interfaces(run.objects.get());
    return {};
}

// One flow, which sends its vehicles a day after the start: a run where
// only the vehicles a test puts on the network drive.
void addLateFlow(TROVA_NET::RoadNet &net)
{
    TROVA_NET::RoadFlow flow;
    flow.linkId = net.links().front()->id();
    flow.compositionId = TROVA_NET::RoadNetSamples::addVehicleTypes(net);
    flow.vehiclesPerHour = 60;
    // In seconds: 86400 is 24 hours, and the flow ends 3600 later, so at 60 vehicles an hour it
    // stands for about 60 vehicles. A run shorter than a day sees none of them.
    flow.startTime = 86400;
    flow.endTime = 90000;
    net.addFlow(flow);
}

// Calls a Python function for calcAcce as plainly as C++ can: the floor of
// what a Python plug-in's callback costs.
class PlainCalcAcce : public CustomerSimulator
{
public:
    explicit PlainCalcAcce(PyObject *function)
        : mFunction(function)
    {
        Py_INCREF(mFunction);
    }
    // Lives as long as the process: a run may still call it.
    bool calcAcce(IVehicle *, qreal &acce) override
    {
        // The step may come from the runner's thread, which does not hold the interpreter lock, so
        // the lock is taken here for each call. A raised exception is printed and counts as false.
        // The acceleration is only passed in; the function's result decides the answer and does
        // not change acce.
        const PyGILState_STATE state = PyGILState_Ensure();
        PyObject *result = PyObject_CallFunction(mFunction, "OOd", Py_None, Py_None, acce);
        const bool answer = result && PyObject_IsTrue(result) == 1;
        if (!result)
            PyErr_Print();
        Py_XDECREF(result);
        PyGILState_Release(state);
        return answer;
    }

private:
    PyObject *mFunction;
};

// The network stays with the Python objects of its roads; the run goes.
ProbeRun &newRun()
{
    // Must come before the new entry is added: end() works on the last run, and the previous one
    // would no longer be that.
    ProbeSimulation::end();
    return runs().emplace_back();
}

} // namespace

// The previous run is ended before the kind is checked, so an unknown kind leaves no live run. A
// vehiclesPerHour of 0 or less gives the late flow instead of regular ones.
QString ProbeSimulation::start(const QString &kind, double vehiclesPerHour, bool facilities)
{
    ProbeRun &run = newRun();
    if (!TROVA_NET::RoadNetSamples::build(kind, run.net))
        return QStringLiteral("no sample network \"%1\"").arg(kind);
    if (vehiclesPerHour > 0)
        TROVA_NET::RoadNetSamples::addFlows(run.net, vehiclesPerHour);
    else
        addLateFlow(run.net);
    if (facilities)
        TROVA_NET::RoadNetSamples::addFacilities(run.net);
    TROVA_NET::RoadNetSamples::addSignalPlans(run.net);
    return startOn(run);
}

QString ProbeSimulation::startFile(const QString &path)
{
    ProbeRun &run = newRun();
    QString error;
    return TROVA_NET::RoadNetFile::load(path, run.net, &error) ? startOn(run) : error;
}

QString ProbeSimulation::startAgain()
{
    // Releases the old simulation first; startOn then reads the network again, including changes
    // made since, and reuses the existing objects.
    end();
    return runs().empty() ? QStringLiteral("no run to start again") : startOn(runs().back());
}

QString ProbeSimulation::startCrossroads(double armLength)
{
    ProbeRun &run = newRun();
    // With a single junction each arm is half the spacing, hence the doubling: arms of 150 m need
    // a spacing of 300.
    TROVA_NET::RoadNetSamples::buildGrid(run.net, 1, armLength * 2);
    addLateFlow(run.net);
    return startOn(run);
}

QString ProbeSimulation::startGrid(int side, double vehiclesPerHour)
{
    ProbeRun &run = newRun();
    TROVA_NET::RoadNetSamples::buildGrid(run.net, side, 300);
    TROVA_NET::RoadNetSamples::addFlows(run.net, vehiclesPerHour);
    TROVA_NET::RoadNetSamples::addSignalPlans(run.net);
    return startOn(run);
}

// Clearing interfaces last turns the run into an ended one, so a second call finds nothing to do.
// The network and its objects are left in place for whoever still holds them.
void ProbeSimulation::end()
{
    ProbeRun *run = current();
    if (!run)
        return;
    run->runner.reset();
    run->simulation.reset();
    run->interfaces = nullptr;
}

// Also false once run() has moved the simulation to its own thread. A count of 0 or less steps
// nothing but still answers true for a run that can be stepped.
bool ProbeSimulation::step(int steps)
{
    ProbeRun *run = current();
    if (!run || !run->simulation)
        return false;
    for (int i = 0; i < steps; ++i)
        run->simulation->step();
    return true;
}

long ProbeSimulation::insertVehicle(long laneId, double position, double speed)
{
    ProbeRun *run = current();
    if (!run || !run->simulation)
        return 0;
    // Uses the network's first vehicle type, so the network must have at least one.
    return long(run->simulation->insertVehicle(laneId, position, speed, run->net.vehicleTypes().front().id));
}

long long ProbeSimulation::timeMs()
{
    ProbeRun *run = current();
    return run ? run->interfaces->timeMs() : 0;
}

void ProbeSimulation::run(int multiplier)
{
    ProbeRun *run = current();
    if (!run || !run->simulation)
        return;
    // The order is fixed: the interfaces are handed over before another thread starts stepping,
    // and the raw pointer is taken before the move empties the unique_ptr. The simulation object
    // itself stays at the same address.
    run->interfaces->handOver();
    run->onThread = run->simulation.get();
    run->runner = std::make_unique<SimulationRunner>(std::move(run->simulation), multiplier);
}

void ProbeSimulation::pause(bool paused)
{
    ProbeRun *run = current();
    if (run && run->runner)
        run->runner->setPaused(paused);
}

// Ends only a run that has a runner; one stepped by the calling thread is left as it is.
void ProbeSimulation::stopRunning()
{
    ProbeRun *run = current();
    if (run && run->runner)
        end();
}

// Asks the last run even if it has ended, since its objects outlive the simulation. Null too if
// the last start failed before they were made.
TROVA_NET::RoadNetInterfaces *runObjects()
{
    return runs().empty() ? nullptr : runs().back().objects.get();
}

bool readRun(const std::function<void(const Simulation &)> &read)
{
    ProbeRun *run = current();
    if (run && run->simulation) {
        read(*run->simulation);
        return true;
    }
    // On the thread that steps it: the runner holds the simulation.
    return run && run->onThread && runOnSimulationThread([run, &read] { read(*run->onThread); });
}

bool runOnSimulationThread(std::function<void()> work)
{
    ProbeRun *run = current();
    if (!run)
        return false;
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> called = done->get_future();
    run->interfaces->runOnSimulationThread([work = std::move(work), done] {
        work();
        done->set_value();
    });
    // Leaves the queued work as the only holder of the promise. If the run ends and drops that
    // work, the promise is destroyed and get() throws, which becomes false; with this reference
    // kept, get() would wait forever.
    done.reset();
    try {
        called.get();
    } catch (const std::future_error &) {
        return false;
    }
    return true;
}

bool ProbeSimulation::callOnSimulationThread(PyObject *callable)
{
    bool called = false;
    // The interpreter lock is released for the wait, because the simulation thread needs it to
    // call the callable; holding it would block both threads. The answer says that the call took
    // place, not that it succeeded: an exception is printed and the result is still true.
    Py_BEGIN_ALLOW_THREADS called = runOnSimulationThread([callable] {
        const PyGILState_STATE state = PyGILState_Ensure();
        PyObject *result = PyObject_CallNoArgs(callable);
        if (!result)
            PyErr_Print();
        Py_XDECREF(result);
        PyGILState_Release(state);
    });
    Py_END_ALLOW_THREADS return called;
}

void ProbeSimulation::setCustomerSimulator(CustomerSimulator *simulator)
{
    ProbeRun *run = current();
    // Takes effect only while the calling thread steps the run; after run() the call is ignored.
    if (run && run->simulation)
        run->simulation->setCustomerSimulator(simulator);
}

bool ProbeSimulation::callInCalcAcce(PyObject *function)
{
    ProbeRun *run = current();
    if (!run || !run->simulation)
        return false;
    // The simulation is given the address of an element, so the elements must stay alive and in
    // place. A static deque does both, and each call adds one more.
    static std::deque<PlainCalcAcce> callers;
    run->simulation->setCustomerSimulator(&callers.emplace_back(function));
    return true;
}

// Goes through the interfaces, so unlike step() it still answers after run() has moved the
// simulation. Empty without a live run.
QList<IVehicle *> ProbeSimulation::vehicles()
{
    ProbeRun *run = current();
    return run ? run->interfaces->vehicles() : QList<IVehicle *>();
}

IVehicle *ProbeSimulation::vehicle(long id)
{
    ProbeRun *run = current();
    return run ? run->interfaces->vehicle(id) : nullptr;
}

IVehicleSupervisor *ProbeSimulation::supervisor()
{
    ProbeRun *run = current();
    return run ? run->interfaces->supervisor() : nullptr;
}

QList<IVehicleDrivingTask *> ProbeSimulation::drivingTasks()
{
    ProbeRun *run = current();
    return run ? run->interfaces->drivingTasks() : QList<IVehicleDrivingTask *>();
}

IVehicleDrivingManagerTask *ProbeSimulation::drivingManagerTask()
{
    ProbeRun *run = current();
    return run ? run->interfaces->drivingManagerTask() : nullptr;
}

// The network lookups from here on use the last run whether or not it is live, so they keep
// answering after end(). They give null when no run was made or its objects were never built.
ILink *ProbeSimulation::link(long id)
{
    return runs().empty() || !runs().back().objects ? nullptr : runs().back().objects->link(id);
}

ILane *ProbeSimulation::lane(long id)
{
    return runs().empty() || !runs().back().objects ? nullptr : runs().back().objects->lane(id);
}

ILaneConnector *ProbeSimulation::laneConnector(long id)
{
    return runs().empty() || !runs().back().objects ? nullptr : runs().back().objects->laneConnector(id);
}

IRouting *ProbeSimulation::routing(long id)
{
    return runs().empty() || !runs().back().objects ? nullptr : runs().back().objects->routing(id);
}

QList<IPedestrian *> ProbeSimulation::pedestrians()
{
    ProbeRun *run = current();
    return run ? run->interfaces->pedestrians() : QList<IPedestrian *>();
}

IPedestrian *ProbeSimulation::pedestrian(long id)
{
    ProbeRun *run = current();
    return run ? run->interfaces->pedestrian(id) : nullptr;
}

QList<IPedestrianQueue *> ProbeSimulation::pedestrianQueues()
{
    ProbeRun *run = current();
    return run ? run->interfaces->pedestrianQueues() : QList<IPedestrianQueue *>();
}

long ProbeSimulation::insertPedestrian(long pathId, long typeId)
{
    ProbeRun *run = current();
    // Needs the simulation on the calling thread, as insertVehicle() does; otherwise the answer is
    // 0.
    return run && run->simulation ? long(run->simulation->insertPedestrian(pathId, typeId)) : 0;
}

IPedestrianRegion *ProbeSimulation::pedestrianRegion(long id)
{
    return runs().empty() || !runs().back().objects ? nullptr : runs().back().objects->pedestrianRegion(id);
}
