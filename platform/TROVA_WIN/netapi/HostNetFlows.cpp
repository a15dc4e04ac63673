// The scripts' network interface: the input flow of each junction turning
// per time interval, and the flows a headless run of the network realises.

#include "HostNetInterface.h"

#include <RoadFlow.h>
#include <RoadNet.h>
#include <TurningAssignment.h>

#include <IConnector.h>
#include <IJunction.h>

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

const QString kFlowSettings = QStringLiteral("corvexFlows");
const QString kIntervals = QStringLiteral("intervals");
const QString kTurnings = QStringLiteral("turnings");
const QString kAlgorithm = QStringLiteral("algorithm");
// A new interval lasts a quarter of an hour.
constexpr long kNewIntervalSec = 900;
constexpr long kMostIterations = 1000;

using Interval = Online::Junction::FlowTimeInterval;
using Turning = Online::Junction::FlowTurning;

Interval interval(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    return {long(object.value("id").toDouble()), long(object.value("start").toDouble()),
            long(object.value("end").toDouble())};
}

QJsonObject intervalJson(const Interval &kept)
{
    return {{"id", double(kept.timeId)}, {"start", double(kept.startTime)}, {"end", double(kept.endTime)}};
}

QList<Interval> intervals(const QJsonObject &flows)
{
    QList<Interval> result;
    for (const QJsonValue &value : flows.value(kIntervals).toArray())
        result.append(interval(value));
    std::sort(result.begin(), result.end(),
              [](const Interval &a, const Interval &b) { return a.startTime < b.startTime; });
    return result;
}

bool sameTurning(const QJsonObject &record, long timeId, long junctionId, long turningId)
{
    return long(record.value("time").toDouble()) == timeId && long(record.value("junction").toDouble()) == junctionId
           && long(record.value("turning").toDouble()) == turningId;
}

// The index of the record of that turning in that interval, or -1.
int turningRecord(const QJsonArray &records, long timeId, long junctionId, long turningId)
{
    for (int i = 0; i < records.size(); ++i)
        if (sameTurning(records.at(i).toObject(), timeId, junctionId, turningId))
            return i;
    return -1;
}

// The kept algorithm parameters, or the defaults.
TROVA_NET::TurningAssignment::Parameters algorithm(const QJsonObject &flows)
{
    TROVA_NET::TurningAssignment::Parameters parameters;
    const QJsonObject kept = flows.value(kAlgorithm).toObject();
    parameters.theta = kept.value("theta").toDouble(parameters.theta);
    parameters.bpra = kept.value("bpra").toDouble(parameters.bpra);
    parameters.bprb = kept.value("bprb").toDouble(parameters.bprb);
    parameters.maxIterations = long(kept.value("maxIterateNum").toDouble(double(parameters.maxIterations)));
    return parameters;
}

// Vehicles an hour asked of each turning (by connector id) over all the
// intervals together.
QHash<qint64, double> askedRates(const QJsonObject &flows, const QList<Interval> &kept)
{
    QHash<long, double> duration;
    double total = 0;
    for (const Interval &i : kept) {
        duration.insert(i.timeId, double(i.endTime - i.startTime));
        total += i.endTime - i.startTime;
    }
    QHash<qint64, double> rates;
    for (const QJsonValue &value : flows.value(kTurnings).toArray()) {
        const QJsonObject record = value.toObject();
        const long timeId = long(record.value("time").toDouble());
        rates[qint64(record.value("turning").toDouble())] +=
            record.value("input").toDouble() * duration.value(timeId) / total;
    }
    return rates;
}

} // namespace

QList<Online::Junction::FlowTimeInterval> HostNetInterface::getFlowTimeIntervals()
{
    return intervals(keptObject(kFlowSettings));
}

// The next quarter of an hour after the last interval.
Online::Junction::FlowTimeInterval HostNetInterface::addFlowTimeInterval()
{
    if (!network())
        return {};
    QJsonObject flows = keptObject(kFlowSettings);
    Interval added{1, 0, kNewIntervalSec};
    for (const Interval &kept : intervals(flows)) {
        added.timeId = std::max(added.timeId, kept.timeId + 1);
        added.startTime = std::max(added.startTime, kept.endTime);
    }
    added.endTime = added.startTime + kNewIntervalSec;
    QJsonArray list = flows.value(kIntervals).toArray();
    list.append(intervalJson(added));
    flows.insert(kIntervals, list);
    keepObject(kFlowSettings, flows);
    return added;
}

// The interval goes with the flows given for it.
bool HostNetInterface::deleteFlowTimeInterval(long timeId)
{
    QJsonObject flows = keptObject(kFlowSettings);
    QJsonArray list = flows.value(kIntervals).toArray();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [timeId](const QJsonValue &value) { return interval(value).timeId == timeId; });
    if (found == list.end())
        return false;
    list.erase(found);
    QJsonArray turnings;
    for (const QJsonValue &record : flows.value(kTurnings).toArray())
        if (long(record.toObject().value("time").toDouble()) != timeId)
            turnings.append(record);
    flows.insert(kIntervals, list);
    flows.insert(kTurnings, turnings);
    keepObject(kFlowSettings, flows);
    return true;
}

// The interval as it is afterwards: unchanged when the times are refused
// (a start below 0, an end not after it, an overlap with another interval);
// an interval of zeros for an unknown id.
Online::Junction::FlowTimeInterval HostNetInterface::updateFlowTimeInterval(long timeId, long startTime,
                                                                          long endTime)
{
    QJsonObject flows = keptObject(kFlowSettings);
    QJsonArray list = flows.value(kIntervals).toArray();
    int index = -1;
    bool overlaps = false;
    for (int i = 0; i < list.size(); ++i) {
        const Interval kept = interval(list.at(i));
        if (kept.timeId == timeId)
            index = i;
        else if (kept.startTime < endTime && startTime < kept.endTime)
            overlaps = true;
    }
    if (index < 0)
        return {};
    if (startTime < 0 || endTime <= startTime || overlaps)
        return interval(list.at(index));
    const Interval updated{timeId, startTime, endTime};
    list.replace(index, intervalJson(updated));
    flows.insert(kIntervals, list);
    keepObject(kFlowSettings, flows);
    return updated;
}

// Every turning of the junction in every interval, by start time: its input
// and, once calculateFlows ran, what the run realised.
QList<Online::Junction::FlowTurning> HostNetInterface::getJunctionFlows(long junctionId)
{
    QList<Turning> result;
    IJunction *junction = findJunction(junctionId);
    if (!junction)
        return result;
    const QJsonObject flows = keptObject(kFlowSettings);
    const QJsonArray records = flows.value(kTurnings).toArray();
    const QList<Online::Junction::TurnningBaseInfo> turnings = junction->getAllTurningInfo();
    for (const Interval &kept : intervals(flows)) {
        for (const Online::Junction::TurnningBaseInfo &info : turnings) {
            Turning turning;
            turning.pJunction = junction;
            turning.flowTimeInterval = kept;
            turning.turningBaseInfo = info;
            const int index = turningRecord(records, kept.timeId, junctionId, info.turningId);
            if (index >= 0) {
                const QJsonObject record = records.at(index).toObject();
                turning.inputFlowValue = long(record.value("input").toDouble());
                turning.realFlow = long(record.value("real").toDouble());
                turning.relativeError = record.value("error").toDouble();
            }
            result.append(turning);
        }
    }
    return result;
}

// Vehicles per hour, from 0 to what a flow may ask for; the interval, the
// junction and the turning must exist.
bool HostNetInterface::updateFlow(long timeId, long junctionId, long turningId, long inputFlowValue)
{
    IJunction *junction = findJunction(junctionId);
    if (!junction || turningId == 0 || junction->getTurningInfo(turningId).turningId != turningId
        || inputFlowValue < 0 || inputFlowValue > TROVA_NET::RoadFlow::MaximumVehiclesPerHour)
        return false;
    QJsonObject flows = keptObject(kFlowSettings);
    const QList<Interval> kept = intervals(flows);
    if (std::none_of(kept.begin(), kept.end(), [timeId](const Interval &i) { return i.timeId == timeId; }))
        return false;
    QJsonArray records = flows.value(kTurnings).toArray();
    const int index = turningRecord(records, timeId, junctionId, turningId);
    QJsonObject record = index >= 0 ? records.at(index).toObject()
                                    : QJsonObject{{"time", double(timeId)},
                                                  {"junction", double(junctionId)},
                                                  {"turning", double(turningId)}};
    record.insert("input", double(inputFlowValue));
    if (index >= 0)
        records.replace(index, record);
    else
        records.append(record);
    flows.insert(kTurnings, records);
    keepObject(kFlowSettings, flows);
    return true;
}

// Kept with the flows: theta above 0, the BPR factors from 0, 1 to 1000
// iterations.
bool HostNetInterface::updateFlowAlgorithmParams(double theta, double bpra, double bprb, long maxIterateNum)
{
    if (!network() || !std::isfinite(theta) || theta <= 0 || !std::isfinite(bpra) || bpra < 0
        || !std::isfinite(bprb) || bprb < 0 || maxIterateNum < 1 || maxIterateNum > kMostIterations)
        return false;
    QJsonObject flows = keptObject(kFlowSettings);
    flows.insert(kAlgorithm, QJsonObject{{"theta", theta},
                                         {"bpra", bpra},
                                         {"bprb", bprb},
                                         {"maxIterateNum", double(maxIterateNum)}});
    keepObject(kFlowSettings, flows);
    return true;
}

// The decision points' routings take the shares that give each turning its
// input (TurningAssignment, with the kept algorithm parameters); false when
// no input asks for traffic or no routing takes any.
bool HostNetInterface::assignTurningFlows(const QList<Online::Junction::FlowTimeInterval> &kept)
{
    TROVA_NET::RoadNet *net = network();
    const QJsonObject flows = keptObject(kFlowSettings);
    const QHash<qint64, double> shares =
        TROVA_NET::TurningAssignment::shares(*net, askedRates(flows, kept), algorithm(flows));
    for (auto share = shares.begin(); share != shares.end(); ++share) {
        TROVA_NET::RoadRouting routing = *net->routing(share.key());
        routing.ratio = share.value();
        net->updateRouting(routing);
    }
    if (!shares.isEmpty())
        changed();
    return !shares.isEmpty();
}

// Assigns the inputs to the decision points' routings, then runs the
// network headless until the last interval ends and counts, per
// junction, interval and turning, the vehicles that entered the turning's
// connector, as vehicles per hour; the relative error is against the input
// (0 without one). The realised flows are kept with the inputs. Empty
// without intervals, or when the network cannot run (no traffic).
QHash<long, QList<Online::Junction::FlowTurning>> HostNetInterface::calculateFlows()
{
    QHash<long, QList<Turning>> result;
    const QList<Interval> kept = getFlowTimeIntervals();
    if (kept.isEmpty() || !network())
        return result;
    assignTurningFlows(kept);
    long lastEnd = 0;
    for (const Interval &i : kept)
        lastEnd = std::max(lastEnd, i.endTime);
    const HostNetRun *run = lastRun(double(lastEnd));
    if (!run || !run->error.isEmpty())
        return result;
    QJsonObject flows = keptObject(kFlowSettings);
    QJsonArray records = flows.value(kTurnings).toArray();
    for (IJunction *junction : getAllJunctions()) {
        QList<Turning> turnings = getJunctionFlows(junction->getId());
        for (Turning &turning : turnings) {
            const Interval &when = turning.flowTimeInterval;
            qint64 entered = 0;
            for (IConnector *connector : turning.turningBaseInfo.connectors)
                for (double time : run->connectorEntries.value(connector->id()))
                    entered += time >= when.startTime && time < when.endTime;
            turning.realFlow = long(std::lround(entered * 3600.0 / (when.endTime - when.startTime)));
            turning.relativeError = turning.inputFlowValue > 0
                                        ? std::abs(turning.realFlow - turning.inputFlowValue)
                                              / double(turning.inputFlowValue)
                                        : 0;
            const int index = turningRecord(records, when.timeId, junction->getId(), turning.turningBaseInfo.turningId);
            QJsonObject record = index >= 0 ? records.at(index).toObject()
                                            : QJsonObject{{"time", double(when.timeId)},
                                                          {"junction", double(junction->getId())},
                                                          {"turning", double(turning.turningBaseInfo.turningId)},
                                                          {"input", 0.0}};
            record.insert("real", double(turning.realFlow));
            record.insert("error", turning.relativeError);
            if (index >= 0)
                records.replace(index, record);
            else
                records.append(record);
        }
        result.insert(junction->getId(), turnings);
    }
    flows.insert(kTurnings, records);
    keepObject(kFlowSettings, flows);
    return result;
}
