/*
 * Turns the record of a run into scores, a verdict, an event list and notes on data quality.
 * evaluateRun adds up a Track for each vehicle, measures the vehicles under test against their
 * routes and packs the outcome into Figures; score() turns those into metrics, weighted dimensions
 * and a pass or fail. With no vehicle under test, all traffic is merged into one subject and
 * scored by the same function. Subjects come first: the event list, quality and summary built
 * afterwards read the totals, warnings and excesses gathered while scoring.
 */
#include "RunEvaluation.h"

#include "PlaneMath.h"
#include "RunMeasures.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace TROVA_MODEL {

namespace {

namespace Limits = RunEvaluationLimits;
namespace Event = RunEvaluationEvent;
using RunMeasures::Measured;
using Role = RunRecord::Role;

// Events listed at most for a run without vehicles under test.
constexpr int MaxTrafficEvents = 1000;
// The subject of such a run: the network's traffic as a whole. Its events
// carry it as their vehicle under test, so that they are listed with it.
const QString TrafficSubject = QStringLiteral("traffic");

// Both infinities and NaN give 0 here, so a caller for whom an infinite value is good has to catch
// it first, as aboveLimit does.
double clamp01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// 100 at or below `good`, 0 at or beyond `bad`, linear between.
double fallingScore(double value, double good, double bad)
{
    // `bad` must lie above `good`, or the division flips sign or divides by zero. With good 3 and
    // bad 6, a value of 4 gives (6 - 4) / 3 = 0.67, so about 67 points.
    return 100.0 * clamp01((bad - value) / (bad - good));
}

// A largest value against its limit: 100 up to it, 0 at twice it.
double withinLimit(double value, double limit)
{
    // Needs a positive limit: at 0, good and bad would coincide.
    return fallingScore(value, limit, 2 * limit);
}

// A least value against its limit: 100 from it up, 0 at half of it.
double aboveLimit(double value, double limit)
{
    // Negating value and limits turns "higher is better" into the falling scale. For a limit of 3
    // and a value of 2 that is (-1.5 + 2) / (-1.5 + 3) = 0.33, so 33 points. Infinity means
    // nothing came near and must score 100; passed on to fallingScore it would end as 0 in
    // clamp01.
    return std::isfinite(value) ? fallingScore(-value, -limit, -limit / 2) : 100.0;
}

// Things that should not happen at all: 50 off for each.
double perCount(double count)
{
    // One occurrence leaves 50 points, two leave 0, and further ones cannot push the score below
    // 0.
    return std::max(0.0, 100.0 - 50.0 * count);
}

// One vehicle over the run, as its samples add up.
struct Track
{
    // -1 marks a track without samples; a run may begin at time 0, so 0 could not serve.
    // durationSec() relies on it.
    qint64 firstMs = -1;
    qint64 lastMs = 0;
    // Metres integrated from the speeds, not taken from positions, so a jump in position adds
    // nothing by itself.
    double distance = 0;
    double speedSum = 0;
    int samples = 0;
    double maxSpeed = 0;
    qint64 routeId = 0;
    qint64 externalEgoId = 0;
    bool ego = false;

    // Time between first and last sample, so a single sample lasts 0 s.
    double durationSec() const { return firstMs < 0 ? 0.0 : (lastMs - firstMs) / 1000.0; }
    // A plain mean over samples, not weighted by the time between them; 0 without samples.
    double meanSpeed() const { return samples ? speedSum / samples : 0.0; }
};

// Its samples up to `untilMs`.
Track trackOf(const RunRecord &record, const QVector<int> &rows,
              qint64 untilMs = std::numeric_limits<qint64>::max())
{
    // `rows` are indices into record.vehicles() and must be one vehicle's samples in time order:
    // the loop stops at the first late one and pairs each sample with the one before it. Empty
    // rows give the default Track.
    Track t;
    const QVector<RunRecord::Vehicle> &all = record.vehicles();
    for (int i = 0; i < rows.size(); ++i) {
        const RunRecord::Vehicle &v = all[rows[i]];
        // The first sample is kept even when it is later than `untilMs`, so a vehicle with samples
        // still gets its ids and a start time.
        if (v.timeMs > untilMs && i > 0)
            break;
        if (i == 0) {
            // Route, external id and role are read from the first sample alone; a later change of
            // role or route is not seen.
            t.firstMs = v.timeMs;
            t.routeId = v.routeId;
            t.externalEgoId = v.externalEgoId;
            t.ego = v.role == Role::Ego;
        } else {
            const RunRecord::Vehicle &before = all[rows[i - 1]];
            // Trapezoid rule: 10 m/s and then 12 m/s, 100 ms apart, add 11 * 0.1 = 1.1 m.
            t.distance += (before.speed + v.speed) / 2 * ((v.timeMs - before.timeMs) / 1000.0);
        }
        t.lastMs = v.timeMs;
        t.speedSum += v.speed;
        ++t.samples;
        t.maxSpeed = std::max(t.maxSpeed, v.speed);
    }
    return t;
}

// What one subject (a vehicle under test, or all traffic) is scored on.
struct Figures
{
    // Filled by evaluateRun and read by score(), which never looks at the record itself.
    qint64 collisions = 0;
    qint64 redLights = 0;
    double distance = 0;
    // Metres that would have been covered at the desired speed in the same time; 0 when no time
    // passed.
    double desiredDistance = 0;
    // Mean speed over desired speed, as a fraction; it may exceed 1 and is clamped when scored.
    double speedRatio = 1;
    double durationSec = 0;
    Measured measured;
};

// A metric of a dimension as the evaluation file has it. One without
// samples to score it is not available and takes no part in its dimension.
struct Metric
{
    Metric(const char *id, const QString &name, const QString &detail, const QJsonValue &value, const QString &unit,
           double score)
        : id(QString::fromLatin1(id))
        , name(name)
        , detail(detail)
        , value(value)
        , unit(unit)
        , score(score)
    {
    }

    QString id;
    QString name;
    QString detail;
    QJsonValue value;
    QString unit;
    double score = 0;
    // False takes the metric out of the dimension's mean. It differs from a score of 0, which
    // pulls the mean down.
    bool available = true;
    // A metric can be scored without a number to show: an infinite least value earns 100 points
    // but has no figure to print.
    bool valueAvailable = true;
    // Its share of the dimension.
    double weight = 1;
    // Set by leastMetric and largestMetric; without it the threshold keys are left out of the
    // JSON.
    std::optional<double> threshold;

    QJsonObject json() const
    {
        // The keys stay the same whatever is available. A value that is not available becomes an
        // empty string, and the score of an unavailable metric is written as 0, so a reader has to
        // check the flags before using either.
        QJsonObject item{{"id", id},
                         {"name", name},
                         {"detail", detail},
                         {"available", available},
                         {"valueAvailable", available && valueAvailable},
                         {"value", available && valueAvailable ? value : QJsonValue(QString())},
                         {"unit", unit},
                         {"score", available ? score : 0.0},
                         {"weight", weight}};
        if (threshold) {
            item.insert("thresholdValue", *threshold);
            item.insert("thresholdUnit", unit);
        }
        return item;
    }
};

// A least value against a lower limit; infinite: nothing came near.
Metric leastMetric(const char *id, const QString &name, const QString &detail, std::optional<double> least,
                   const QString &unit, double limit)
{
    // Three cases: no value at all is unavailable; an infinite one is available with 100 points
    // and no figure; a finite one is scored against the limit. The Infinity fallback only fills
    // the score of the first case, which dimension() then ignores.
    Metric m{id, name, detail, least.value_or(0), unit, aboveLimit(least.value_or(Infinity), limit)};
    m.available = least.has_value();
    m.valueAvailable = least && std::isfinite(*least);
    m.threshold = limit;
    return m;
}

// A largest value against an upper limit.
Metric largestMetric(const char *id, const QString &name, const QString &detail, std::optional<double> largest,
                     const QString &unit, double limit)
{
    // A missing value would score 100 through the fallback of 0; clearing `available` keeps those
    // points out of the mean.
    Metric m{id, name, detail, largest.value_or(0), unit, withinLimit(largest.value_or(0), limit)};
    m.available = largest.has_value();
    m.threshold = limit;
    return m;
}

Metric countMetric(const char *id, const QString &name, const QString &detail, std::optional<int> count)
{
    // Carries no threshold, since perCount takes points off from the first occurrence on. An unset
    // count is not the same as 0: it is left out of the mean rather than earning 100.
    Metric m{id, name, detail, double(count.value_or(0)), QStringLiteral("次"), perCount(count.value_or(0))};
    m.available = count.has_value();
    return m;
}

struct Dimension
{
    // Ready for output, while `available` and `score` repeat two of its entries as plain values
    // for score() to weigh.
    QJsonObject json;
    bool available = false;
    double score = 0;
};

// The mean of its available metrics by their weights.
Dimension dimension(const QString &id, const QString &name, int weight, const QVector<Metric> &metrics,
                    bool forcedToZero = false)
{
    // Dividing by the weights actually present spreads a missing metric's share over the others.
    // With weights 30, 50, 10 and 10 and the first missing, scores of 80, 90 and 100 give (4000 +
    // 900 + 1000) / 70 = 84.3. Unavailable metrics are still listed.
    double sum = 0;
    double weights = 0;
    bool partial = false;
    QJsonArray items;
    for (const Metric &m : metrics) {
        items.append(m.json());
        partial = partial || !m.available;
        if (m.available) {
            sum += m.weight * m.score;
            weights += m.weight;
        }
    }
    Dimension d;
    d.available = weights > 0;
    // Without an available metric the weights are 0, so the check also prevents a division by
    // zero. Such a dimension reads as score 0 and grade E, but its `available` flag keeps it out
    // of the total.
    d.score = forcedToZero || !d.available ? 0.0 : sum / weights;
    // `weight` is only reported here; score() applies it. The coverage warning means that some,
    // but not all, metrics could be measured.
    d.json = {{"id", id},
              {"name", name},
              {"available", d.available},
              {"score", d.score},
              {"grade", runGrade(d.score)},
              {"weight", weight},
              {"coverageWarning", partial && d.available},
              {"metricItems", items}};
    return d;
}

struct Scored
{
    // All three dimensions in fixed order, including those without a score.
    QJsonArray dimensions;
    double score = 0;
    bool collision = false;
    bool missionFailed = false;
    bool redLight = false;
    bool passed = false;
    QString judgement;
};

// A failing fault names itself, the gravest first.
QString judgementOf(bool collision, bool missionFailed, bool redLight, bool passed)
{
    // The order of the tests is the order of gravity: a run with both a collision and a red light
    // reads as a collision. The last text is left for a run without such a fault whose score is
    // too low.
    return collision       ? QStringLiteral("未通过 · 检测到碰撞")
           : missionFailed ? QStringLiteral("未通过 · 未完成任务")
           : redLight      ? QStringLiteral("未通过 · 闯红灯")
           : passed        ? QStringLiteral("通过")
                           : QStringLiteral("未通过");
}

// Pure calculation from the figures and the input's weights, used alike for one vehicle and for
// the whole traffic. The detail texts quote the constants that the scores use, so a changed limit
// shows up in both.
Scored score(const Figures &f, const RunEvaluationInput &input)
{
    const Measured &m = f.measured;
    // As the rules dialog writes them: "3.0 m/s²", "90°".
    const auto limit = [](double value, const char *unit) {
        // The unit goes through fromUtf8 because signs such as "°" and "²" take more than one
        // byte.
        return QString::number(value, 'f', value >= 10 ? 0 : 1) + QString::fromUtf8(unit);
    };
    // These metrics keep the default weight of 1, so the available ones share the dimension
    // equally. Collisions and red lights are plain counts and always available, which means that
    // safety always has a score. One collision is enough for 0 points, unlike the 50 per red
    // light.
    const QVector<Metric> safety{
        {"collision", QStringLiteral("碰撞"), QStringLiteral("与其他车辆发生碰撞的次数；发生碰撞时安全维度与总分为 0"),
         double(f.collisions), QStringLiteral("次"), f.collisions ? 0.0 : 100.0},
        leastMetric("minimumTtc", QStringLiteral("最小碰撞时间（TTC）"),
                    QStringLiteral("追近前车时的最小 TTC，告警阈值 %1").arg(limit(Limits::TtcSec, " s")),
                    m.minTtc, QStringLiteral("s"), Limits::TtcSec),
        leastMetric("minimumPet", QStringLiteral("后侵入时间（PET）"),
                    QStringLiteral("与其他车辆行驶轨迹交叉处的最小 PET，阈值 %1").arg(limit(Limits::PetSec, " s")),
                    m.minPet, QStringLiteral("s"), Limits::PetSec),
        {"redLight", QStringLiteral("闯红灯"), QStringLiteral("越过红灯停车线的次数"), double(f.redLights),
         QStringLiteral("次"), perCount(double(f.redLights))},
        countMetric("laneDeparture", QStringLiteral("车道偏离"),
                    QStringLiteral("车身越出路径车道边缘 %1 以上、持续 %2 以上的次数")
                        .arg(limit(Limits::LaneDepartureM, " m"), limit(Limits::LaneDepartureSec, " s")),
                    m.laneDepartures),
        countMetric("wrongWay", QStringLiteral("逆行"),
                    QStringLiteral("车头方向与路径方向相差 %1 以上、持续 %2 以上的次数")
                        .arg(limit(Limits::WrongWayDeg, "°"), limit(Limits::WrongWaySec, " s")),
                    m.wrongWays),
        leastMetric("minimumClearance", QStringLiteral("最小净距"),
                    QStringLiteral("与其他车辆车身之间的最小距离，告警阈值 %1").arg(limit(Limits::ClearanceM, " m")),
                    m.minClearance, QStringLiteral("m"), Limits::ClearanceM),
    };

    // Distance over desired distance equals the time needed at the desired speed over the time
    // used: 900 m in 100 s with 10 m/s desired gives 900 / 1000 = 0.9. With no desired distance,
    // as for a single sample, the ratio is 1 and costs nothing.
    const double travelRatio = f.desiredDistance > 0 ? f.distance / f.desiredDistance : 1.0;
    Metric mission{"missionCompletion", QStringLiteral("任务完成"),
                   QStringLiteral("车头到达路径终点 %1 以内，且此前未驶离路径所经道路").arg(limit(Limits::MissionReachM, " m")),
                   m.missionCompleted.value_or(false), QString(), m.missionCompleted.value_or(false) ? 100.0 : 0.0};
    // Without a verdict on the route the metric drops out and the other three share its weight, so
    // a vehicle with no goal to reach is not marked down for missing it.
    mission.available = m.missionCompleted.has_value();
    // The four weights of this dimension, 30, 50, 10 and 10, add up to 100.
    mission.weight = 30;
    Metric travel{"travelTime", QStringLiteral("行程耗时"), QStringLiteral("以期望速度行驶同样距离所需时间与实际用时之比"),
                  f.durationSec, QStringLiteral("s"), 100.0 * clamp01(travelRatio)};
    travel.weight = 50;
    // The shown percentage may pass 100 for a vehicle faster than desired; the score stops at 100.
    Metric speed{"averageSpeed", QStringLiteral("平均速度"), QStringLiteral("平均速度与期望速度之比"),
                 f.speedRatio * 100.0, QStringLiteral("%"), 100.0 * clamp01(f.speedRatio)};
    speed.weight = 10;
    // The share is a fraction, so 0.2 of the samples in reverse costs 20 points.
    Metric reverse{"reverse", QStringLiteral("倒车行为"), QStringLiteral("倒车样本所占比例，按比例扣分"),
                   m.reverseShare.value_or(0) * 100.0, QStringLiteral("%"), 100.0 * (1.0 - m.reverseShare.value_or(0))};
    reverse.available = m.reverseShare.has_value();
    reverse.weight = 10;
    const QVector<Metric> efficiency{mission, travel, speed, reverse};

    const QString rateNote = QStringLiteral("（%1 内的变化率）").arg(limit(Limits::RateWindowSec, " s"));
    // Each of these is optional and equally weighted. If none could be measured, the whole
    // dimension is unavailable and the total rests on the other two.
    const QVector<Metric> comfort{
        largestMetric("longitudinalAcceleration", QStringLiteral("纵向加速度"),
                      QStringLiteral("加速或减速的最大绝对值，阈值 %1").arg(limit(Limits::Acceleration, " m/s²")),
                      m.maxAcceleration, QStringLiteral("m/s²"), Limits::Acceleration),
        largestMetric("longitudinalJerk", QStringLiteral("纵向加加速度"),
                      QStringLiteral("纵向加速度变化率的最大绝对值%1，阈值 %2").arg(rateNote, limit(Limits::Jerk, " m/s³")),
                      m.maxJerk, QStringLiteral("m/s³"), Limits::Jerk),
        largestMetric("lateralAcceleration", QStringLiteral("横向加速度"),
                      QStringLiteral("横向加速度的最大绝对值，阈值 %1").arg(limit(Limits::LateralAcceleration, " m/s²")),
                      m.maxLateralAcceleration, QStringLiteral("m/s²"), Limits::LateralAcceleration),
        largestMetric("lateralJerk", QStringLiteral("横向加加速度"),
                      QStringLiteral("横向加速度变化率的最大绝对值%1，阈值 %2")
                          .arg(rateNote, limit(Limits::LateralJerk, " m/s³")),
                      m.maxLateralJerk, QStringLiteral("m/s³"), Limits::LateralJerk),
        largestMetric("yawRate", QStringLiteral("横摆角速度"),
                      QStringLiteral("车头方向变化率的最大绝对值%1，阈值 %2").arg(rateNote, limit(Limits::YawRate, " rad/s")),
                      m.maxYawRate, QStringLiteral("rad/s"), Limits::YawRate),
    };

    Scored s;
    s.collision = f.collisions > 0;
    // A collision forces safety to 0, whatever its other metrics earned. The weight is paired with
    // each dimension so that the sum below needs no look into the JSON.
    const QVector<std::pair<Dimension, int>> dimensions{
        {dimension("safety", QStringLiteral("安全性"), input.safetyWeight, safety, s.collision), input.safetyWeight},
        {dimension("efficiency", QStringLiteral("效率"), input.efficiencyWeight, efficiency), input.efficiencyWeight},
        {dimension("comfort", QStringLiteral("舒适性"), input.comfortWeight, comfort), input.comfortWeight}};
    // The dimensions with a score, their weights made whole again.
    double sum = 0;
    // With weights 50, 30 and 20, and comfort unavailable, scores of 80 and 90 give (4000 + 2700)
    // / 80 = 83.75. The weights therefore need not add up to 100.
    double weights = 0;
    for (const auto &[d, weight] : dimensions) {
        s.dimensions.append(d.json);
        if (d.available) {
            sum += weight * d.score;
            weights += weight;
        }
    }
    // A collision sets the total to 0 even when efficiency and comfort did well. The check on the
    // weights covers input whose usable weights are all 0.
    s.score = s.collision || weights <= 0 ? 0.0 : sum / weights;
    // Tests first whether there is a verdict at all: an unset one is no failure.
    s.missionFailed = m.missionCompleted && !*m.missionCompleted;
    s.redLight = f.redLights > 0;
    // A high score does not outweigh a collision, a missed goal or a red light; any one of them
    // fails the subject.
    s.passed = !s.collision && !s.missionFailed && !s.redLight && s.score >= Limits::PassScore;
    s.judgement = judgementOf(s.collision, s.missionFailed, s.redLight, s.passed);
    return s;
}

// Near misses share their type with the TTC excesses measured here, so both appear under one
// label.
QString simulationEventType(SimulationEvent::Type type)
{
    switch (type) {
    case SimulationEvent::Type::Collision:
        return QString::fromLatin1(Event::Collision);
    case SimulationEvent::Type::NearMiss:
        return QString::fromLatin1(Event::Ttc);
    case SimulationEvent::Type::RedLightViolation:
        break;
    }
    // Reached by red lights through the break above; standing after the switch, it gives the
    // function a result on all paths.
    return QString::fromLatin1(Event::RedLight);
}

// `vehicleId` is the side the event is told from and should be one of the event's two vehicles.
// `otherId` 0 means that there is no other vehicle.
QJsonObject simulationEventItem(const SimulationEvent &e, qint64 vehicleId, qint64 otherId, const QString &scene)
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
    // Each vehicle where it was.
    const bool first = vehicleId == e.primaryVehicleId;
    // A vehicle that is not the primary one takes the secondary position, so the same collision
    // can be reported once from each side with own and other exchanged.
    const QPointF own = first ? e.primaryPosition : e.secondaryPosition;
    // Ids are written as text because a JSON number is a double, exact for integers only up to
    // 2^53. The y values pass through resultY while x is written as it is; new coordinates have to
    // follow the same pattern.
    QJsonObject item{{"type", simulationEventType(e.type)},
                     {"severity", severity},
                     {"simulationTimeMs", double(e.timeMs)},
                     {"sceneInstanceId", scene},
                     {"vehicleId", QString::number(vehicleId)},
                     {"otherVehicleId", otherId ? QString::number(otherId) : QString()},
                     {"egoPositionX", own.x()},
                     {"egoPositionY", resultY(own.y())},
                     {"description", description}};
    // The position keys are missing, not zero, when there is no other vehicle.
    if (otherId) {
        const QPointF other = first ? e.secondaryPosition : e.primaryPosition;
        item.insert("otherPositionX", other.x());
        item.insert("otherPositionY", resultY(other.y()));
    }
    return item;
}

// How a stretch beyond a limit is reported: its unit, limit and severity.
struct ExcessRule
{
    const char *type;
    const char *unit;
    // In the rule's unit; an excess that brings its own limit overrides it.
    double threshold;
    const char *severity;
};

const ExcessRule &ruleOf(const QString &type)
{
    // Static, so the returned reference stays valid after the call. The threshold of VehicleLimit
    // is 0 because that limit differs by vehicle and comes with the excess. Severity matters
    // beyond display: "error" raises the run's warning flag at the end of evaluateRun, "warning"
    // and "info" do not.
    static const ExcessRule rules[] = {
        {Event::Ttc, "s", Limits::TtcSec, "warning"},
        {Event::Pet, "s", Limits::PetSec, "warning"},
        {Event::LaneDeparture, "m", Limits::LaneDepartureM, "warning"},
        {Event::WrongWay, "°", Limits::WrongWayDeg, "error"},
        {Event::Clearance, "m", Limits::ClearanceM, "warning"},
        {Event::Reverse, "m/s", Limits::ReverseSpeed, "warning"},
        {Event::LongitudinalAcceleration, "m/s²", Limits::Acceleration, "info"},
        {Event::LongitudinalJerk, "m/s³", Limits::Jerk, "info"},
        {Event::LateralAcceleration, "m/s²", Limits::LateralAcceleration, "info"},
        {Event::LateralJerk, "m/s³", Limits::LateralJerk, "info"},
        {Event::YawRate, "rad/s", Limits::YawRate, "info"},
        {Event::VehicleLimit, "m/s²", 0, "warning"},
    };
    for (const ExcessRule &rule : rules) {
        if (type == QLatin1String(rule.type))
            return rule;
    }
    // A type missing from the table is reported with the unit, threshold and severity of the first
    // entry, so a new kind of excess needs its own entry.
    return rules[0];
}

QJsonObject excessItem(const RunMeasures::Excess &excess, const RunRecord &record, const QString &scene)
{
    // `excess.row` and `excess.otherRow` index record.vehicles(), so this must be the same record
    // that was measured.
    const ExcessRule &rule = ruleOf(excess.type);
    const RunRecord::Vehicle &vehicle = record.vehicles()[excess.row];
    const QString unit = QString::fromUtf8(rule.unit);
    // The sign of the vehicle's own limit picks the wording. With a limit of -4 and a worst value
    // of -5.2 the text speaks of deceleration, 5.2 against 4, while the JSON fields keep the
    // negative numbers.
    const double threshold = excess.limit.value_or(rule.threshold);
    // The vehicle's own limit: its most acceleration, or its most
    // deceleration (a negative limit).
    const QString figures = excess.limit
                                ? QStringLiteral("%1 %2 %3，超出本车%4 %5 %3")
                                      .arg(threshold < 0 ? QStringLiteral("减速度") : QStringLiteral("加速度"))
                                      .arg(runFigure(std::abs(excess.worst)))
                                      .arg(unit)
                                      .arg(threshold < 0 ? QStringLiteral("最大减速度") : QStringLiteral("最大加速度"))
                                      .arg(runFigure(std::abs(threshold)))
                                : QStringLiteral("%1 %2 %3（阈值 %4 %3）")
                                      .arg(runEventLabel(excess.type))
                                      .arg(runFigure(excess.worst))
                                      .arg(unit)
                                      .arg(runFigure(threshold));
    QJsonObject item{{"type", excess.type},
                     {"severity", QString::fromLatin1(rule.severity)},
                     {"simulationTimeMs", double(excess.timeMs)},
                     {"sceneInstanceId", scene},
                     {"vehicleId", QString::number(vehicle.id)},
                     {"otherVehicleId", QString()},
                     {"value", excess.worst},
                     {"unit", unit},
                     {"thresholdValue", threshold},
                     {"thresholdUnit", unit},
                     {"egoPositionX", vehicle.x},
                     {"egoPositionY", resultY(vehicle.y)},
                     {"description", QStringLiteral("车辆 %1：%2。").arg(vehicle.id).arg(figures)}};
    // A negative row means that no other vehicle took part. Inserting an existing key replaces its
    // value, so the empty id and the one-vehicle description from above are overwritten.
    if (excess.otherRow >= 0) {
        const RunRecord::Vehicle &other = record.vehicles()[excess.otherRow];
        item.insert("otherVehicleId", QString::number(other.id));
        item.insert("otherPositionX", other.x);
        item.insert("otherPositionY", resultY(other.y));
        item.insert("description", QStringLiteral("车辆 %1 与车辆 %2：%3。").arg(vehicle.id).arg(other.id).arg(figures));
    }
    return item;
}

} // namespace

// Route id 0 stands for "no route" and looks the name up by external id instead. evaluateRun also
// passes 0 when a route id is not among the input's routes. An unknown id gives an empty name.
QString RunEvaluationInput::vehicleName(qint64 routeId, qint64 externalEgoId) const
{
    if (routeId == 0)
        return routelessNames.value(externalEgoId);
    for (const EgoRoute &route : egoRoutes) {
        if (route.routeId == routeId)
            return route.vehicleName;
    }
    return {};
}

QString runEventLabel(const QString &type)
{
    // The keys have to match the type strings that the events carry. A type without an entry is
    // shown as its raw string, so a missing label stays visible instead of blank.
    static const QHash<QString, QString> labels{
        {QStringLiteral("collision"), QStringLiteral("碰撞")},
        {QStringLiteral("ttc"), QStringLiteral("碰撞时间（TTC）过小")},
        {QStringLiteral("pet"), QStringLiteral("后侵入时间（PET）过短")},
        {QStringLiteral("redLight"), QStringLiteral("闯红灯")},
        {QStringLiteral("inducedHarshBrake"), QStringLiteral("诱发后车急刹")},
        {QStringLiteral("dataQuality"), QStringLiteral("数据质量提醒")},
        {QStringLiteral("laneDeparture"), QStringLiteral("车道偏离")},
        {QStringLiteral("wrongWay"), QStringLiteral("逆行")},
        {QStringLiteral("clearance"), QStringLiteral("最小净距")},
        {QStringLiteral("reverse"), QStringLiteral("倒车")},
        {QStringLiteral("longitudinalAcceleration"), QStringLiteral("纵向加速度")},
        {QStringLiteral("longitudinalJerk"), QStringLiteral("纵向加加速度")},
        {QStringLiteral("lateralAcceleration"), QStringLiteral("横向加速度")},
        {QStringLiteral("lateralJerk"), QStringLiteral("横向加加速度")},
        {QStringLiteral("yawRate"), QStringLiteral("横摆角速度")},
        {QStringLiteral("vehicleLimit"), QStringLiteral("超出车辆加减速能力")},
    };
    if (type.isEmpty())
        return QStringLiteral("事件");
    return labels.value(type, type);
}

QString runFigure(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("无效值");
    // From 1e9 on it switches to four significant digits, as in 1.235e+09 for 1234567890; fixed
    // notation could run to hundreds of digits for a huge double.
    return std::abs(value) < 1e9 ? QString::number(value, 'f', decimals) : QString::number(value, 'g', 4);
}

QString runGrade(double score)
{
    // The bounds belong to the better grade and the score is not rounded first: 90 is an A, 89.96
    // a B even if it is displayed as 90.0.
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

// Runs in a fixed order: index and tracks, subjects, events, triggers, quality, summary. Either
// the vehicles under test or the traffic as a whole become subjects, never both.
RunEvaluation evaluateRun(const RunRecord &record, const RunEvaluationInput &input)
{
    RunEvaluation result;
    const RunMeasures::RecordIndex index(record);
    // Holds all vehicles, whereas `egos` repeats those under test in a QMap. Its order by id makes
    // the order of the result items repeatable, which a QHash would not.
    QHash<qint64, Track> tracks;
    QMap<qint64, Track> egos;
    for (auto it = index.tracks().cbegin(); it != index.tracks().cend(); ++it) {
        const Track track = trackOf(record, *it);
        tracks.insert(it.key(), track);
        if (track.ego)
            egos.insert(it.key(), track);
    }
    QHash<qint64, RunEvaluationInput::EgoRoute> routes;
    for (const RunEvaluationInput::EgoRoute &route : input.egoRoutes)
        routes.insert(route.routeId, route);
    // Either side of an event counts, whoever caused it.
    const auto involved = [](const SimulationEvent &e, qint64 id) {
        return e.primaryVehicleId == id || e.secondaryVehicleId == id;
    };

    // Running totals over the subjects, changed by addSubject alone and read for the summary at
    // the end.
    double scoreSum = 0;
    bool allPassed = true;
    bool anyCollision = false;
    bool anyMissionFailed = false;
    bool anyRedLight = false;
    QJsonArray summaryDimensions;
    // Takes the identity fields in `item` and adds the scores, so both kinds of subject end up
    // with the same keys. It captures by reference and updates the totals above; each subject must
    // pass through it exactly once.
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
        anyMissionFailed = anyMissionFailed || s.missionFailed;
        anyRedLight = anyRedLight || s.redLight;
        // The first subject's dimensions become those of the summary. For vehicles under test that
        // is the one with the lowest id.
        if (summaryDimensions.isEmpty())
            summaryDimensions = s.dimensions;
    };

    // Held back until the recorded events are listed, so that these come first in the result.
    QVector<QJsonObject> measuredEvents;
    // Where vehicles under test were put rather than driven.
    QJsonArray placements;
    QStringList placementWarnings;
    for (auto it = egos.cbegin(); it != egos.cend(); ++it) {
        const Track &t = *it;
        const auto route = routes.constFind(t.routeId);
        // Both tests are needed: `route` may be dereferenced only when the lookup found something,
        // and all later uses of it are guarded by this flag.
        const bool routed = t.routeId != 0 && route != routes.cend();
        Figures f;
        // Measured before the travel figures, because its completion time decides where the track
        // is cut: completedSec 42.5 leaves the samples up to 42500 ms. Without a known route an
        // empty geometry is passed.
        f.measured = RunMeasures::measure(index, it.key(),
                                          routed ? RouteGeometry(route->line, route->lanes) : RouteGeometry(), true);
        // Its time and speed count until it completed its route.
        const Track travel = f.measured.completedSec
                                 ? trackOf(record, index.tracks().value(it.key()),
                                           qRound64(*f.measured.completedSec * 1000))
                                 : t;
        // A collision counts for both vehicles in it, so one between two vehicles under test marks
        // each of them. A red light counts only for the vehicle that ran it.
        for (const SimulationEvent &e : record.events()) {
            if (e.type == SimulationEvent::Type::Collision && involved(e, it.key()))
                ++f.collisions;
            else if (e.type == SimulationEvent::Type::RedLightViolation && e.primaryVehicleId == it.key())
                ++f.redLights;
        }
        // Without a desired speed the vehicle's own top speed over the whole run is the yardstick.
        // The floor of 0.1 keeps the division below defined for a vehicle that never moved; its
        // ratio is then 0.
        const double desired = routed && route->desiredSpeed > 0 ? route->desiredSpeed : std::max(t.maxSpeed, 0.1);
        f.distance = travel.distance;
        // Built on the shortened time, like the distance, so that waiting after the goal does not
        // lower the travel score.
        f.desiredDistance = desired * travel.durationSec();
        f.speedRatio = travel.meanSpeed() / desired;
        f.durationSec = travel.durationSec();
        for (const RunMeasures::Excess &excess : f.measured.excesses)
            measuredEvents.append(excessItem(excess, record, input.sceneInstanceId));
        // A distance that is not finite is written as null, since JSON has no infinity or NaN.
        for (const RunMeasures::Placement &p : f.measured.placements)
            placements.append(
                QJsonObject{{"vehicleId", QString::number(it.key())},
                            {"simulationTimeMs", double(p.timeMs)},
                            {"distanceMeters", std::isfinite(p.distance) ? QJsonValue(p.distance) : QJsonValue()}});
        // One warning per vehicle, giving the number of jumps and the first of them; the placement
        // items carry them all. The warning text also lowers the quality level further down.
        if (!f.measured.placements.isEmpty()) {
            const RunMeasures::Placement &p = f.measured.placements.first();
            placementWarnings.append(
                QStringLiteral(
                    "车辆 %1 有 %2 次位姿跳变远于一步所能行驶（首次在 %3 s，%4），按放置处理，不计入加速度。")
                    .arg(it.key())
                    .arg(f.measured.placements.size())
                    .arg(p.timeMs / 1000.0, 0, 'f', 1)
                    .arg(std::isfinite(p.distance) ? runFigure(p.distance) + QStringLiteral(" m")
                                                   : QStringLiteral("无效位姿")));
        }
        // The "ego-" key cannot clash with the key of the traffic subject. The name is looked up
        // with route id 0 if the route is unknown, though the two routing id fields keep the
        // recorded number.
        addSubject(f, {{"vehicleKey", QStringLiteral("ego-%1").arg(it.key())},
                       {"vehicleId", QString::number(it.key())},
                       {"egoId", QString::number(t.externalEgoId)},
                       {"vehicleName", input.vehicleName(routed ? t.routeId : 0, t.externalEgoId)},
                       {"routingName", routed ? route->routeName : QString()},
                       {"logicalRoutingId", double(t.routeId)},
                       {"routingId", double(t.routeId)}});
    }
    // Without vehicles under test the network's traffic is scored as one:
    // its worst figures, its speeds on the whole.
    if (egos.isEmpty()) {
        // Collisions and red lights come from the record's totals, not from the event list, so the
        // cap on listed events does not affect the score.
        Figures f;
        f.collisions = record.counts().collisions;
        f.redLights = record.counts().redLightViolations;
        // Only the figures merged below are set; the others, such as the completion of a route,
        // keep their initial state.
        Measured &m = f.measured;
        double ratioSum = 0;
        int moving = 0;
        int reverseSamples = 0;
        int reverseReversing = 0;
        // Keeps the larger value and skips vehicles without one, so the result stays unset if no
        // vehicle had it. Starting from 0 suits the absolute values it is used for.
        const auto worse = [](std::optional<double> &into, std::optional<double> value) {
            if (value)
                into = std::max(into.value_or(0), *value);
        };
        for (auto it = tracks.cbegin(); it != tracks.cend(); ++it) {
            const Track &t = *it;
            const double desired = std::max(t.maxSpeed, 0.1);
            // Summed over all vehicles, so the travel ratio weighs long trips more, while the
            // speed ratio further down gives each vehicle the same weight.
            f.distance += t.distance;
            f.desiredDistance += desired * t.durationSec();
            // A vehicle seen once has no stretch to judge, and is left out of the mean speed
            // ratio.
            if (t.samples > 1) {
                ratioSum += t.meanSpeed() / desired;
                ++moving;
            }
            const Measured own = RunMeasures::measure(index, it.key(), RouteGeometry(), false);
            m.minTtc = std::min(m.minTtc, own.minTtc);
            worse(m.maxAcceleration, own.maxAcceleration);
            worse(m.maxJerk, own.maxJerk);
            worse(m.maxLateralAcceleration, own.maxLateralAcceleration);
            worse(m.maxLateralJerk, own.maxLateralJerk);
            worse(m.maxYawRate, own.maxYawRate);
            if (own.reverseShare) {
                // Turns shares back into counts so that long tracks weigh more. A share of 0.1
                // over 50 steps and 0 over 150 give 5 / 200 = 0.025, where the mean of the shares
                // would be 0.05.
                reverseSamples += t.samples - 1;
                reverseReversing += qRound(*own.reverseShare * (t.samples - 1));
            }
        }
        if (reverseSamples > 0)
            m.reverseShare = double(reverseReversing) / reverseSamples;
        // A run without traffic gets the neutral ratio 1 instead of a division by zero.
        f.speedRatio = moving ? ratioSum / moving : 1.0;
        // The length of the run, shown as the travel time; the travel score uses the summed times
        // of the tracks instead.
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
            // Tested before adding, so exactly 1000 events do not count as capped; the next one
            // sets the flag and ends the loop.
            if (listed == MaxTrafficEvents) {
                eventsCapped = true;
                break;
            }
            QJsonObject item = simulationEventItem(e, e.primaryVehicleId, e.secondaryVehicleId, input.sceneInstanceId);
            item.insert("egoId", TrafficSubject);
            result.eventItems.append(item);
            ++listed;
            continue;
        }
        // A vehicle under test's near misses are measured from the record,
        // against the rules' TTC.
        if (e.type == SimulationEvent::Type::NearMiss)
            continue;
        // Stays false for events purely among other vehicles. Of those, collisions are still
        // listed below, while red lights are dropped.
        bool withEgo = false;
        for (auto it = egos.cbegin(); it != egos.cend(); ++it) {
            if (involved(e, it.key())) {
                // The loop does not stop at the first match: a crash between two vehicles under
                // test yields two items, each told from its own side.
                const qint64 other = e.primaryVehicleId == it.key() ? e.secondaryVehicleId : e.primaryVehicleId;
                result.eventItems.append(simulationEventItem(e, it.key(), other, input.sceneInstanceId));
                withEgo = true;
            }
        }
        // A crash among the other vehicles does not score the vehicles under
        // test, but the run's result says it happened.
        if (!withEgo && e.type == SimulationEvent::Type::Collision) {
            QJsonObject item = simulationEventItem(e, e.primaryVehicleId, e.secondaryVehicleId, input.sceneInstanceId);
            // Replaces "critical", because the vehicles under test had no part in it. The run's
            // warning flag is still raised, through the collision count.
            item.insert("severity", "warning");
            result.eventItems.append(item);
            ++otherCollisions;
        }
    }
    // qAsConst keeps the range loop from detaching the implicitly shared container. The list is
    // not sorted by time afterwards.
    for (const QJsonObject &item : qAsConst(measuredEvents))
        result.eventItems.append(item);

    for (const SimulationTriggerState &t : record.triggers()) {
        // A measured TTC overrides the recorded status with "completed". The test on "error" below
        // reads the recorded status, not this one.
        QJsonObject item{{"sceneInstanceId", input.sceneInstanceId},
                         {"name", t.name},
                         {"status", t.actualTtcAvailable ? QStringLiteral("completed") : t.status},
                         {"statusMessage", t.statusMessage},
                         {"targetTtcSeconds", t.targetTtcSec},
                         {"actualTtcAvailable", t.actualTtcAvailable},
                         {"actualTtcSeconds", t.actualTtcSec}};
        // Left out if no prediction was ever available, so a reader can tell that from a
        // prediction of 0.
        if (t.currentTtcAvailable)
            item.insert("bestPredictedTtcSeconds", t.currentTtcSec);
        // A trigger that could not work met the ego route nowhere.
        if (t.status != QLatin1String("error")) {
            item.insert("interactionPointXMeters", t.interactionPoint.x());
            item.insert("interactionPointYMeters", resultY(t.interactionPoint.y()));
        }
        result.interactionItems.append(item);
    }
    result.sceneItems.append(QJsonObject{{"sceneInstanceId", input.sceneInstanceId},
                                         {"fragmentSceneId", double(input.fragmentSceneId)},
                                         {"durationSeconds", record.endTimeMs() / 1000.0}});

    // More than text: any entry lowers the quality level to "warning" and raises the run's warning
    // flag. All warnings must be added before `result.quality` is built.
    QJsonArray warnings;
    for (const QString &warning : qAsConst(placementWarnings))
        warnings.append(warning);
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
    // Rows kept, against kept plus dropped: 900 kept and 100 dropped give a completeness of 0.9.
    // An empty record counts as complete, which also avoids 0 / 0.
    const qint64 rows = record.vehicles().size();
    // A run stopped by an error is "error" whatever else was noted; otherwise a single warning is
    // enough to leave "good".
    result.quality = {{"level", failed ? "error" : warnings.isEmpty() ? "good" : "warning"},
                      {"warnings", warnings},
                      {"completeness", rows + record.droppedRows() > 0
                                           ? double(rows) / double(rows + record.droppedRows())
                                           : 1.0},
                      {"frameCount", double(record.samples())},
                      {"droppedFrameCount", 0},
                      {"stopReason", input.stopReason}};
    if (!placements.isEmpty())
        result.quality.insert("placementItems", placements);

    // The plain mean over the subjects. Scores of 100 and 60 give 80, grade B, yet one failed
    // vehicle fails the run however high the mean is.
    const double total = result.vehicleItems.isEmpty() ? 0.0 : scoreSum / result.vehicleItems.size();
    const bool passed = allPassed && !result.vehicleItems.isEmpty();
    // The run's verdict: each vehicle's, or the worst of theirs.
    const QString judgement = judgementOf(anyCollision, anyMissionFailed, anyRedLight, passed);
    const SimulationCounts &counts = record.counts();
    // Background numbers add two sources, the counted entries and the scene's background vehicles;
    // index 0 there goes with motor and 1 with non-motor vehicles.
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
    // Looks at the finished list, so it must come after all events are added. Beyond collisions
    // and red lights it catches driving the wrong way, whose rule is "error".
    bool severeEvent = false;
    for (const QJsonValue &e : qAsConst(result.eventItems)) {
        const QString severity = e.toObject().value("severity").toString();
        severeEvent = severeEvent || severity == QLatin1String("critical") || severity == QLatin1String("error");
    }
    // The record's counts cover all traffic, so a crash or red light among other vehicles also
    // sets the flag even though no vehicle under test lost points for it.
    result.warning = anyCollision || counts.collisions > 0 || counts.redLightViolations > 0 || severeEvent
                     || !warnings.isEmpty();
    return result;
}

} // namespace TROVA_MODEL
