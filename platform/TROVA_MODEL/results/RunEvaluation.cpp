#include "RunEvaluation.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace TROVA_MODEL {

namespace {

namespace Limits = RunEvaluationLimits;
using Role = RunRecord::Role;

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Events listed at most for a run without vehicles under test.
constexpr int MaxTrafficEvents = 1000;
// The subject of such a run: the network's traffic as a whole. Its events
// carry it as their vehicle under test, so that they are listed with it.
const QString TrafficSubject = QStringLiteral("traffic");

double clamp01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// 100 at or below `good`, 0 at or beyond `bad`, linear between.
double fallingScore(double value, double good, double bad)
{
    return 100.0 * clamp01((bad - value) / (bad - good));
}

// One vehicle over the run.
struct Track
{
    qint64 firstMs = -1;
    qint64 lastMs = 0;
    double distance = 0;
    double speedSum = 0;
    int samples = 0;
    double maxSpeed = 0;
    double maxAcceleration = 0;
    double maxJerk = 0;
    double minTtc = Infinity;
    double previousAcceleration = 0;
    qint64 previousMs = -1;
    double previousSpeed = 0;
    qint64 routeId = 0;
    qint64 externalEgoId = 0;
    bool ego = false;

    double durationSec() const { return firstMs < 0 ? 0.0 : (lastMs - firstMs) / 1000.0; }
    double meanSpeed() const { return samples ? speedSum / samples : 0.0; }
};

// What one subject (a vehicle under test, or all traffic) is scored on.
struct Figures
{
    qint64 collisions = 0;
    qint64 redLights = 0;
    double minTtc = Infinity;
    double distance = 0;
    double desiredDistance = 0;
    double speedRatio = 1;
    double maxAcceleration = 0;
    double maxJerk = 0;
    std::optional<bool> missionCompleted;
    double durationSec = 0;
};

struct Scored
{
    QJsonArray dimensions;
    double score = 0;
    bool collision = false;
    bool passed = false;
    QString judgement;
};

QJsonObject metric(const QString &id, const QString &name, const QString &detail, const QJsonValue &value,
                   const QString &unit, double score, bool valueAvailable = true)
{
    return {{"id", id},           {"name", name},   {"detail", detail},
            {"available", true},  {"valueAvailable", valueAvailable},
            {"value", valueAvailable ? value : QJsonValue(QString())},
            {"unit", unit},       {"score", score}};
}

QJsonObject dimension(const QString &id, const QString &name, int weight, double score, const QJsonArray &metrics)
{
    return {{"id", id},       {"name", name},    {"available", true},   {"score", score},
            {"grade", runGrade(score)}, {"weight", weight}, {"coverageWarning", false}, {"metricItems", metrics}};
}

double meanScore(const QJsonArray &metrics)
{
    double sum = 0;
    for (const QJsonValue &m : metrics)
        sum += m.toObject().value("score").toDouble();
    return metrics.isEmpty() ? 0.0 : sum / metrics.size();
}

Scored score(const Figures &f, const RunEvaluationInput &input)
{
    QJsonArray safety{
        metric("collision", QStringLiteral("碰撞"), QStringLiteral("与其他车辆发生碰撞的次数"), double(f.collisions),
               QStringLiteral("次"), f.collisions ? 0.0 : 100.0),
        metric("minimumTtc", QStringLiteral("最小碰撞时间"), QStringLiteral("跟驰前车时的最小 TTC"), f.minTtc,
               QStringLiteral("s"),
               std::isfinite(f.minTtc) ? fallingScore(-f.minTtc, -Limits::TtcSafeSec, -Limits::TtcCriticalSec)
                                       : 100.0,
               std::isfinite(f.minTtc)),
        metric("redLight", QStringLiteral("闯红灯"), QStringLiteral("越过红灯停车线的次数"), double(f.redLights),
               QStringLiteral("次"), std::max(0.0, 100.0 - 50.0 * double(f.redLights))),
    };
    const double safetyScore = f.collisions ? 0.0 : meanScore(safety);

    QJsonArray efficiency;
    if (f.missionCompleted)
        efficiency.append(metric("missionCompletion", QStringLiteral("任务完成"), QStringLiteral("是否驶完路径"),
                                 *f.missionCompleted, QString(), *f.missionCompleted ? 100.0 : 0.0));
    const double travelRatio = f.desiredDistance > 0 ? f.distance / f.desiredDistance : 1.0;
    efficiency.append(metric("travelTime", QStringLiteral("通行时间"), QStringLiteral("以期望速度行驶同样距离所需时间之比"),
                             f.durationSec, QStringLiteral("s"), 100.0 * clamp01(travelRatio)));
    efficiency.append(metric("averageSpeed", QStringLiteral("平均速度"), QStringLiteral("平均速度与期望速度之比"),
                             f.speedRatio * 100.0, QStringLiteral("%"), 100.0 * clamp01(f.speedRatio)));
    const double efficiencyScore = meanScore(efficiency);

    QJsonArray comfort{
        metric("longitudinalAcceleration", QStringLiteral("最大纵向加速度"), QStringLiteral("加速或减速的最大绝对值"),
               f.maxAcceleration, QStringLiteral("m/s²"),
               fallingScore(f.maxAcceleration, Limits::AccelerationComfortable, Limits::AccelerationHarsh)),
        metric("longitudinalJerk", QStringLiteral("最大纵向加加速度"), QStringLiteral("加速度变化率的最大绝对值"),
               f.maxJerk, QStringLiteral("m/s³"), fallingScore(f.maxJerk, Limits::JerkComfortable, Limits::JerkHarsh)),
    };
    const double comfortScore = meanScore(comfort);

    Scored s;
    s.dimensions = {dimension("safety", QStringLiteral("安全性"), input.safetyWeight, safetyScore, safety),
                    dimension("efficiency", QStringLiteral("效率"), input.efficiencyWeight, efficiencyScore, efficiency),
                    dimension("comfort", QStringLiteral("舒适性"), input.comfortWeight, comfortScore, comfort)};
    const double weights = std::max(1, input.safetyWeight + input.efficiencyWeight + input.comfortWeight);
    s.score = (input.safetyWeight * safetyScore + input.efficiencyWeight * efficiencyScore
               + input.comfortWeight * comfortScore)
              / weights;
    s.collision = f.collisions > 0;
    const bool missionFailed = f.missionCompleted && !*f.missionCompleted;
    s.passed = !s.collision && !missionFailed && s.score >= Limits::PassScore;
    s.judgement = s.collision      ? QStringLiteral("未通过 · 检测到碰撞")
                  : missionFailed ? QStringLiteral("未通过 · 未完成任务")
                  : s.passed      ? QStringLiteral("通过")
                                  : QStringLiteral("未通过");
    return s;
}

QHash<qint64, Track> tracks(const RunRecord &record)
{
    QHash<qint64, Track> result;
    for (const RunRecord::Vehicle &v : record.vehicles()) {
        Track &t = result[v.id];
        if (t.firstMs < 0) {
            t.firstMs = v.timeMs;
            t.routeId = v.routeId;
            t.externalEgoId = v.externalEgoId;
            t.ego = v.role == Role::Ego;
        } else {
            const double dt = (v.timeMs - t.previousMs) / 1000.0;
            if (dt > 0) {
                t.distance += (t.previousSpeed + v.speed) / 2 * dt;
                t.maxJerk = std::max(t.maxJerk, std::abs(v.acceleration - t.previousAcceleration) / dt);
            }
        }
        t.lastMs = v.timeMs;
        t.previousMs = v.timeMs;
        t.previousSpeed = v.speed;
        t.previousAcceleration = v.acceleration;
        t.speedSum += v.speed;
        ++t.samples;
        t.maxSpeed = std::max(t.maxSpeed, v.speed);
        t.maxAcceleration = std::max(t.maxAcceleration, std::abs(v.acceleration));
        t.minTtc = std::min(t.minTtc, v.ttc);
    }
    return result;
}

QString eventType(SimulationEvent::Type type)
{
    switch (type) {
    case SimulationEvent::Type::Collision:
        return QStringLiteral("collision");
    case SimulationEvent::Type::NearMiss:
        return QStringLiteral("ttc");
    case SimulationEvent::Type::RedLightViolation:
        break;
    }
    return QStringLiteral("redLight");
}

QJsonObject eventItem(const SimulationEvent &e, qint64 vehicleId, qint64 otherId, const QString &scene)
{
    QString severity = QStringLiteral("warning");
    QString description;
    switch (e.type) {
    case SimulationEvent::Type::Collision:
        severity = QStringLiteral("critical");
        description = QStringLiteral("车辆 %1 与车辆 %2 发生碰撞。").arg(vehicleId).arg(otherId);
        break;
    case SimulationEvent::Type::NearMiss:
        description = QStringLiteral("车辆 %1 接近前车 %2 时碰撞时间过小。").arg(vehicleId).arg(otherId);
        break;
    case SimulationEvent::Type::RedLightViolation:
        severity = QStringLiteral("error");
        description = QStringLiteral("车辆 %1 越过红灯停车线（信号灯 %2）。").arg(vehicleId).arg(e.lampId);
        break;
    }
    QJsonObject item{{"type", eventType(e.type)},
                     {"severity", severity},
                     {"simulationTimeMs", double(e.timeMs)},
                     {"sceneInstanceId", scene},
                     {"vehicleId", QString::number(vehicleId)},
                     {"otherVehicleId", otherId ? QString::number(otherId) : QString()},
                     {"egoPositionX", e.position.x()},
                     {"egoPositionY", e.position.y()},
                     {"description", description}};
    // The contact point is where both were.
    if (e.type == SimulationEvent::Type::Collision) {
        item.insert("otherPositionX", e.position.x());
        item.insert("otherPositionY", e.position.y());
    }
    return item;
}

} // namespace

QString runGrade(double score)
{
    if (score >= 90)
        return QStringLiteral("A");
    if (score >= 80)
        return QStringLiteral("B");
    if (score >= 70)
        return QStringLiteral("C");
    if (score >= 60)
        return QStringLiteral("D");
    return QStringLiteral("E");
}

RunEvaluation evaluateRun(const RunRecord &record, const RunEvaluationInput &input)
{
    RunEvaluation result;
    const QHash<qint64, Track> all = tracks(record);
    QMap<qint64, Track> egos;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it->ego)
            egos.insert(it.key(), *it);
    }
    QHash<qint64, RunEvaluationInput::EgoRoute> routes;
    for (const RunEvaluationInput::EgoRoute &route : input.egoRoutes)
        routes.insert(route.routeId, route);
    const auto involved = [](const SimulationEvent &e, qint64 id) {
        return e.primaryVehicleId == id || e.secondaryVehicleId == id;
    };

    double scoreSum = 0;
    bool allPassed = true;
    bool anyCollision = false;
    QJsonArray summaryDimensions;
    const auto addSubject = [&](const Figures &f, QJsonObject item) {
        const Scored s = score(f, input);
        item.insert("scope", "scene");
        item.insert("sceneInstanceId", input.sceneInstanceId);
        item.insert("fragmentSceneId", double(input.fragmentSceneId));
        item.insert("passed", s.passed);
        item.insert("collision", s.collision);
        item.insert("score", s.score);
        item.insert("grade", runGrade(s.score));
        item.insert("judgement", s.judgement);
        item.insert("durationSeconds", f.durationSec);
        item.insert("dimensionItems", s.dimensions);
        result.vehicleItems.append(item);
        scoreSum += s.score;
        allPassed = allPassed && s.passed;
        anyCollision = anyCollision || s.collision;
        if (summaryDimensions.isEmpty())
            summaryDimensions = s.dimensions;
    };

    for (auto it = egos.cbegin(); it != egos.cend(); ++it) {
        const Track &t = *it;
        const RunEvaluationInput::EgoRoute route = routes.value(t.routeId);
        Figures f;
        for (const SimulationEvent &e : record.events()) {
            if (e.type == SimulationEvent::Type::Collision && involved(e, it.key()))
                ++f.collisions;
            else if (e.type == SimulationEvent::Type::RedLightViolation && e.primaryVehicleId == it.key())
                ++f.redLights;
        }
        const double desired = route.desiredSpeed > 0 ? route.desiredSpeed : std::max(t.maxSpeed, 0.1);
        f.minTtc = t.minTtc;
        f.distance = t.distance;
        f.desiredDistance = desired * t.durationSec();
        f.speedRatio = t.meanSpeed() / desired;
        f.maxAcceleration = t.maxAcceleration;
        f.maxJerk = t.maxJerk;
        // It left the network at the end of its route before the run ended.
        f.missionCompleted = t.lastMs < record.endTimeMs();
        f.durationSec = t.durationSec();
        addSubject(f, {{"vehicleKey", QStringLiteral("ego-%1").arg(it.key())},
                       {"vehicleId", QString::number(it.key())},
                       {"egoId", QString::number(t.externalEgoId)},
                       {"vehicleName", route.vehicleName},
                       {"routingName", route.routeName},
                       {"logicalRoutingId", double(t.routeId)},
                       {"routingId", double(t.routeId)}});
    }
    // Without vehicles under test the network's traffic is scored as one.
    if (egos.isEmpty()) {
        Figures f;
        f.collisions = record.counts().collisions;
        f.redLights = record.counts().redLightViolations;
        double ratioSum = 0;
        int moving = 0;
        for (const Track &t : all) {
            const double desired = std::max(t.maxSpeed, 0.1);
            f.minTtc = std::min(f.minTtc, t.minTtc);
            f.distance += t.distance;
            f.desiredDistance += desired * t.durationSec();
            f.maxAcceleration = std::max(f.maxAcceleration, t.maxAcceleration);
            f.maxJerk = std::max(f.maxJerk, t.maxJerk);
            if (t.samples > 1) {
                ratioSum += t.meanSpeed() / desired;
                ++moving;
            }
        }
        f.speedRatio = moving ? ratioSum / moving : 1.0;
        f.durationSec = record.endTimeMs() / 1000.0;
        addSubject(f, {{"vehicleKey", TrafficSubject},
                       {"vehicleId", QString()},
                       {"egoId", TrafficSubject},
                       {"vehicleName", QStringLiteral("路网交通")}});
    }

    int listed = 0;
    bool eventsCapped = false;
    int otherCollisions = 0;
    for (const SimulationEvent &e : record.events()) {
        if (egos.isEmpty()) {
            if (listed == MaxTrafficEvents) {
                eventsCapped = true;
                break;
            }
            QJsonObject item = eventItem(e, e.primaryVehicleId, e.secondaryVehicleId, input.sceneInstanceId);
            item.insert("egoId", TrafficSubject);
            result.eventItems.append(item);
            ++listed;
            continue;
        }
        bool withEgo = false;
        for (auto it = egos.cbegin(); it != egos.cend(); ++it) {
            if (involved(e, it.key())) {
                const qint64 other = e.primaryVehicleId == it.key() ? e.secondaryVehicleId : e.primaryVehicleId;
                result.eventItems.append(eventItem(e, it.key(), other, input.sceneInstanceId));
                withEgo = true;
            }
        }
        // A crash among the other vehicles does not score the vehicles under
        // test, but the run's result says it happened.
        if (!withEgo && e.type == SimulationEvent::Type::Collision) {
            QJsonObject item = eventItem(e, e.primaryVehicleId, e.secondaryVehicleId, input.sceneInstanceId);
            item.insert("severity", "warning");
            result.eventItems.append(item);
            ++otherCollisions;
        }
    }

    for (const SimulationTriggerState &t : record.triggers()) {
        QJsonObject item{{"sceneInstanceId", input.sceneInstanceId},
                         {"name", t.name},
                         {"status", t.actualTtcAvailable ? QStringLiteral("completed") : t.status},
                         {"statusMessage", t.statusMessage},
                         {"targetTtcSeconds", t.targetTtcSec},
                         {"actualTtcAvailable", t.actualTtcAvailable},
                         {"actualTtcSeconds", t.actualTtcSec}};
        if (t.currentTtcAvailable)
            item.insert("bestPredictedTtcSeconds", t.currentTtcSec);
        // A trigger that could not work met the ego route nowhere.
        if (t.status != QLatin1String("error")) {
            item.insert("interactionPointXMeters", t.interactionPoint.x());
            item.insert("interactionPointYMeters", t.interactionPoint.y());
        }
        result.interactionItems.append(item);
    }
    result.sceneItems.append(QJsonObject{{"sceneInstanceId", input.sceneInstanceId},
                                         {"fragmentSceneId", double(input.fragmentSceneId)},
                                         {"durationSeconds", record.endTimeMs() / 1000.0}});

    QJsonArray warnings;
    if (record.droppedRows() > 0)
        warnings.append(QStringLiteral("背景车辆状态超过 %1 行，其余 %2 行未记录。")
                            .arg(RunRecord::MaxBackgroundRows)
                            .arg(record.droppedRows()));
    if (otherCollisions > 0)
        warnings.append(QStringLiteral("运行中另有 %1 次碰撞与被测车无关，见关键事件与报告。").arg(otherCollisions));
    if (eventsCapped)
        warnings.append(QStringLiteral("事件超过 %1 条，其余未列出。").arg(MaxTrafficEvents));
    const bool failed = input.stopReason == QLatin1String("error");
    if (failed)
        warnings.append(QStringLiteral("仿真运行出错，记录不完整。"));
    const qint64 rows = record.vehicles().size();
    result.quality = {{"level", failed ? "error" : warnings.isEmpty() ? "good" : "warning"},
                      {"warnings", warnings},
                      {"completeness", rows + record.droppedRows() > 0
                                           ? double(rows) / double(rows + record.droppedRows())
                                           : 1.0},
                      {"frameCount", double(record.samples())},
                      {"droppedFrameCount", 0},
                      {"stopReason", input.stopReason}};

    const double total = result.vehicleItems.isEmpty() ? 0.0 : scoreSum / result.vehicleItems.size();
    const bool passed = allPassed && !result.vehicleItems.isEmpty();
    QString judgement = passed ? QStringLiteral("通过") : QStringLiteral("未通过");
    if (result.vehicleItems.size() == 1)
        judgement = result.vehicleItems.first().toObject().value("judgement").toString();
    const SimulationCounts &counts = record.counts();
    result.summary = {{"score", total},
                      {"grade", runGrade(total)},
                      {"passed", passed},
                      {"collision", anyCollision},
                      {"judgement", judgement},
                      {"egoVehicleCount", double(record.sceneEgoEntered())},
                      {"backgroundMotorVehicleCount",
                       double(counts.entered[SimulationCounts::Motor] + record.sceneBackgroundEntered()[0])},
                      {"backgroundNonMotorVehicleCount",
                       double(counts.entered[SimulationCounts::NonMotor] + record.sceneBackgroundEntered()[1])},
                      {"pedestrianCount", double(counts.pedestriansEntered)}};
    result.dimensionItems = summaryDimensions;
    result.warning = anyCollision || counts.collisions > 0 || counts.redLightViolations > 0 || !warnings.isEmpty();
    return result;
}

} // namespace TROVA_MODEL
