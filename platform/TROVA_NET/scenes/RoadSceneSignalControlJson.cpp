/*
 * Writes a scene's signal control as a JSON object or as text, and reads it back with checks.
 * Writing nests controllers, plans, phases, colour intervals and lamp ids under fixed keys that
 * reading looks up again. Reading goes from bytes to a JSON object to fromJson, which checks
 * format and version, then the controllers, then the plans that refer to them. The helpers readId,
 * readTime and readPhase each check one piece, and the first failure ends the reading with a
 * reason. The result is gathered in a local value and handed over only at the end.
 */
#include "RoadSceneSignalControlJson.h"

#include "RoadValueChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>

namespace TROVA_NET {
namespace RoadSceneSignalControlJson {

namespace {

const QString FormatName = QStringLiteral("trova-scene-signal-control");
// Compared for equality on reading, so raising it makes fromJson refuse documents written with the
// earlier number.
constexpr int FormatVersion = 1;

// JSON numbers are doubles, which hold whole numbers exactly up to 2^53, about 9.007e15. The limit
// of 9.0e15 in readId stays below that.
QJsonArray idArray(const QVector<qint64> &ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(double(id));
    return array;
}

// A missing key, a text or null is no double and is refused, as is a fraction: 2.5 differs from
// its floor 2. With zeroAllowed, 0 passes as well, which sourcePlanId needs for a controller made
// in the scene.
bool readId(const QJsonObject &object, const char *name, qint64 *id, bool zeroAllowed, QString *reason,
            const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(name));
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != std::floor(number) || number < (zeroAllowed ? 0 : 1) || number > 9.0e15)
        return fail(reason, QStringLiteral("%1的“%2”不是有效的标识。").arg(where, QLatin1String(name)));
    *id = qint64(number);
    return true;
}

// Only an absent key takes the fallback, and the fallback is not held against the range, so a
// caller may pass one outside it to recognise absence. An explicit null counts as present and is
// refused.
bool readTime(const QJsonObject &object, const char *name, qreal *time, qreal fallback, qreal maximum,
              QString *reason, const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined()) {
        *time = fallback;
        return true;
    }
    const double number = value.toDouble(-1);
    if (!value.isDouble() || !std::isfinite(number) || number < 0 || number > maximum)
        return fail(reason, QStringLiteral("%1的“%2”应为 0 到 %3 之间的秒数。").arg(where, QLatin1String(name)).arg(maximum));
    *time = number;
    return true;
}

// Appends to the lists of *phase, so the caller passes a newly made phase.
bool readPhase(const QJsonObject &object, RoadSceneSignalPhase *phase, QString *reason, const QString &where)
{
    if (!readId(object, "id", &phase->id, false, reason, where))
        return false;
    phase->name = object.value(QLatin1String("name")).toString();
    const QJsonValue colours = object.value(QLatin1String("colorIntervals"));
    if (!colours.isArray())
        return fail(reason, QStringLiteral("%1缺少颜色时段列表“colorIntervals”。").arg(where));
    for (const QJsonValue &value : colours.toArray()) {
        // An entry that is no object becomes an empty one, whose missing colour is then refused as
        // an unknown word.
        const QJsonObject interval = value.toObject();
        RoadSceneColourInterval colour;
        colour.colour = interval.value(QLatin1String("color")).toString();
        if (!knownColour(colour.colour))
            return fail(reason, QStringLiteral("%1的灯色“%2”不是 green、amber、red 或 off。").arg(where, colour.colour));
        // The fallback of -1 marks a missing duration: readTime accepts it, and the test for below
        // 0 then refuses it. A given duration of 0 passes.
        if (!readTime(interval, "interval", &colour.duration, -1, 86400, reason, where) || colour.duration < 0)
            return fail(reason, QStringLiteral("%1的颜色时段缺少有效的时长“interval”。").arg(where));
        phase->colours << colour;
    }
    const QJsonValue lamps = object.value(QLatin1String("signalLampIdList"));
    // The lamp list may be absent, which leaves the phase without lamps; when present it must be
    // an array.
    if (!lamps.isUndefined() && !lamps.isArray())
        return fail(reason, QStringLiteral("%1的“signalLampIdList”不是列表。").arg(where));
    QSet<qint64> seen;
    for (const QJsonValue &value : lamps.toArray()) {
        const double number = value.toDouble(-1);
        // The set catches repeats within this phase: 3, 5, 3 is refused at the second 3. Another
        // phase may name the same lamp.
        if (!value.isDouble() || number != std::floor(number) || number < 1 || seen.contains(qint64(number)))
            return fail(reason, QStringLiteral("%1的信号灯列表含有无效或重复的标识。").arg(where));
        seen.insert(qint64(number));
        phase->lampIds << qint64(number);
    }
    return true;
}

} // namespace

bool knownColour(const QString &colour)
{
    return colour == QLatin1String("green") || colour == QLatin1String("amber") || colour == QLatin1String("red")
           || colour == QLatin1String("off");
}

// Some keys differ from the field names: cycle is written as "cycleTime", offset as
// "phaseDifference", colour as "color". fromJson and readPhase read these same keys, so a change
// here must be made there too.
QJsonObject toJson(const RoadSceneSignalControl &control)
{
    QJsonArray controllers;
    for (const RoadSceneSignalController &c : control.controllers)
        controllers.append(QJsonObject{{"id", double(c.id)}, {"name", c.name}, {"sourcePlanId", double(c.sourcePlanId)}});
    QJsonArray plans;
    for (const RoadSceneSignalPlan &p : control.plans) {
        QJsonArray phases;
        for (const RoadSceneSignalPhase &phase : p.phases) {
            QJsonArray colours;
            for (const RoadSceneColourInterval &colour : phase.colours)
                colours.append(QJsonObject{{"color", colour.colour}, {"interval", colour.duration}});
            phases.append(QJsonObject{{"id", double(phase.id)},
                                      {"name", phase.name},
                                      {"colorIntervals", colours},
                                      {"signalLampIdList", idArray(phase.lampIds)}});
        }
        plans.append(QJsonObject{{"id", double(p.id)},
                                 {"controllerId", double(p.controllerId)},
                                 {"name", p.name},
                                 {"cycleTime", p.cycle},
                                 {"phaseDifference", p.offset},
                                 {"fromTime", p.fromTime},
                                 {"toTime", p.toTime},
                                 {"phases", phases}});
    }
    return {{"format", FormatName}, {"version", FormatVersion}, {"controllers", controllers}, {"plans", plans}};
}

QByteArray toBytes(const RoadSceneSignalControl &control)
{
    return QJsonDocument(toJson(control)).toJson(QJsonDocument::Indented);
}

// *control is assigned only after the last check, so a refused document leaves it as it was.
// Controllers are read before plans because each plan's controllerId is looked up among them.
bool fromJson(const QJsonObject &object, RoadSceneSignalControl *control, QString *reason)
{
    if (object.value(QLatin1String("format")).toString() != FormatName)
        return fail(reason, QStringLiteral("文件不是信控方案（缺少 \"format\": \"%1\"）。").arg(FormatName));
    // A missing or non-numeric version reads as -1 and is refused.
    if (object.value(QLatin1String("version")).toInt(-1) != FormatVersion)
        return fail(reason, QStringLiteral("信控方案的版本不是 %1。").arg(FormatVersion));
    RoadSceneSignalControl read;
    QSet<qint64> controllerIds;
    // A missing list reads as an empty array, so a document with only format and version gives an
    // empty signal control.
    for (const QJsonValue &value : object.value(QLatin1String("controllers")).toArray()) {
        const QJsonObject item = value.toObject();
        RoadSceneSignalController controller;
        const QString where = QStringLiteral("信号机");
        if (!readId(item, "id", &controller.id, false, reason, where))
            return false;
        if (controllerIds.contains(controller.id))
            return fail(reason, QStringLiteral("信号机 %1 重复出现。").arg(controller.id));
        controllerIds.insert(controller.id);
        controller.name = item.value(QLatin1String("name")).toString();
        // Optional: without the key the controller keeps its default of 0.
        if (item.contains(QLatin1String("sourcePlanId"))
            && !readId(item, "sourcePlanId", &controller.sourcePlanId, true, reason, where))
            return false;
        read.controllers << controller;
    }
    QSet<qint64> planIds;
    // Declared outside the plan loop, so a phase id may occur only once across all plans.
    // Controllers, plans and phases have separate sets, and controller 1, plan 1 and phase 1 can
    // stand side by side.
    QSet<qint64> phaseIds;
    for (const QJsonValue &value : object.value(QLatin1String("plans")).toArray()) {
        const QJsonObject item = value.toObject();
        RoadSceneSignalPlan plan;
        QString where = QStringLiteral("信控方案");
        if (!readId(item, "id", &plan.id, false, reason, where) || !readId(item, "controllerId", &plan.controllerId, false, reason, where))
            return false;
        where = QStringLiteral("信控方案 %1 ").arg(plan.id);
        if (planIds.contains(plan.id))
            return fail(reason, QStringLiteral("信控方案 %1 重复出现。").arg(plan.id));
        planIds.insert(plan.id);
        if (!controllerIds.contains(plan.controllerId))
            return fail(reason, QStringLiteral("信控方案 %1 所属的信号机 %2 不存在。").arg(plan.id).arg(plan.controllerId));
        plan.name = item.value(QLatin1String("name")).toString();
        // Absent times take these fallbacks: no offset, and a run from 0 to 86400, the whole day.
        // An absent cycle becomes 0, which passes here and is refused by the cycle check below.
        if (!readTime(item, "cycleTime", &plan.cycle, 0, 86400, reason, where)
            || !readTime(item, "phaseDifference", &plan.offset, 0, 86400, reason, where)
            || !readTime(item, "fromTime", &plan.fromTime, 0, 86400, reason, where)
            || !readTime(item, "toTime", &plan.toTime, 86400, 86400, reason, where))
            return false;
        // A plan cannot run over midnight as one interval: from 79200 to 21600 is refused, and so
        // are equal times.
        if (plan.toTime <= plan.fromTime)
            return fail(reason, QStringLiteral("信控方案 %1 的结束时间不晚于开始时间。").arg(plan.id));
        if (!(plan.cycle > 0))
            return fail(reason, QStringLiteral("信控方案 %1 的周期应大于 0 秒。").arg(plan.id));
        for (const QJsonValue &phaseValue : item.value(QLatin1String("phases")).toArray()) {
            RoadSceneSignalPhase phase;
            if (!readPhase(phaseValue.toObject(), &phase, reason, QStringLiteral("信控方案 %1 的相位").arg(plan.id)))
                return false;
            if (phaseIds.contains(phase.id))
                return fail(reason, QStringLiteral("相位 %1 重复出现。").arg(phase.id));
            phaseIds.insert(phase.id);
            plan.phases << phase;
        }
        read.plans << plan;
    }
    *control = read;
    return true;
}

// Empty input is already a parse error, and a top-level array is refused before fromJson is
// reached. All failures leave *control untouched.
bool fromBytes(const QByteArray &bytes, RoadSceneSignalControl *control, QString *reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(reason, QStringLiteral("信控方案不是有效的 JSON：%1（位置 %2）。").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return fail(reason, QStringLiteral("信控方案的 JSON 顶层不是对象。"));
    return fromJson(document.object(), control, reason);
}

} // namespace RoadSceneSignalControlJson
} // namespace TROVA_NET
