/*
 * Holds one constant table of parameter fields per model type and answers questions from it.
 * fieldsOf picks the table by the type's name; fieldItems turns it into maps for display, while
 * problemOf and checkedValues test values against its ranges through the shared problemOfValue.
 * Because display and save read the same rows, a changed range or flag takes effect in both.
 * checkedValues also converts accepted input to numbers and derives one parameter from another.
 */
#include "TrovaAutoModelParameterFields.h"

#include <QVector>

#include <cmath>

namespace TrovaAutoModelParameterFields {

namespace {

// Names for the last two members of a row, integer and editable, which would otherwise be bare
// true and false. The initialisers are positional, so a row must keep the order key, group, label,
// minimum, maximum, integer, editable.
constexpr bool Int = true;
constexpr bool Dec = false;
constexpr bool Edit = true;
constexpr bool Fixed = false;

// The table is built on the first call and lives until the program ends, so the reference returned
// here stays valid. The rows point at string literals, which makes copies of them cheap and free
// of ownership.
const QVector<Field> &following()
{
    // Ranges of Fixed rows are shown and used by problemOf, but checkedValues skips these rows, so
    // their values are saved as they come in. w99.CC4 is Fixed as well, yet is set from w99.CC5 on
    // saving.
    static const QVector<Field> Fields{
        {"nonmotor.maxAcce", "非机动车", "最大加速度(m/s²)", 0, 99, Dec, Fixed},
        {"nonmotor.desireDece", "非机动车", "期望减速度(m/s²)", 0, 99, Dec, Fixed},
        {"nonmotor.safeTimeInterval", "非机动车", "安全时距(s)", 0, 99, Dec, Edit},
        {"nonmotor.spaceBetween", "非机动车", "停车距离(m)", 0, 99, Dec, Edit},
        {"nonmotor.alfa", "非机动车", "α", 0, 99, Dec, Edit},
        {"nonmotor.beit", "非机动车", "β", 0, 99, Dec, Edit},
        {"motor.safeTimeInterval", "IDM", "安全时距(s)", 0, 99, Dec, Edit},
        {"motor.spaceBetween", "IDM", "停车距离(m)", 0, 99, Dec, Edit},
        {"motor.alfa", "IDM", "α", 0, 99, Dec, Edit},
        {"motor.beit", "IDM", "β", 0, 99, Dec, Edit},
        {"ovm.hc", "OVM", "车辆安全间距(m)", 0, 99, Dec, Edit},
        {"ovm.alpha", "OVM", "灵敏度系数(/s)", 0, 20, Dec, Edit},
        {"w74.AXAdd", "Wiedemann74", "期望停车间距固定项 AXAdd", 0.5, 2.5, Dec, Edit},
        {"w74.AXMult", "Wiedemann74", "期望停车间距随机波动系数 AXMult", 0, 99, Dec, Fixed},
        {"w74.BXAdd", "Wiedemann74", "期望跟驰距离固定项 BXAdd", 1.5, 4.5, Dec, Edit},
        {"w74.BXMult", "Wiedemann74", "期望跟驰距离随机波动系数 BXMult", 0, 99, Dec, Edit},
        {"w74.EXAdd", "Wiedemann74", "期望间距固定项 EXAdd", 0.5, 2.5, Dec, Fixed},
        {"w74.EXMult", "Wiedemann74", "期望间距随机波动系数 EXMult", 0, 99, Dec, Fixed},
        {"w74.OPDVAdd", "Wiedemann74", "最小跟驰速度差固定项 OPDVAdd", 0.5, 2.5, Dec, Fixed},
        {"w74.OPDVMult", "Wiedemann74", "最小跟驰速度差随机波动系数 OPDVMult", 0, 99, Dec, Fixed},
        {"w74.CX", "Wiedemann74", "CX", 20, 80, Dec, Fixed},
        {"w74.BNULLMult", "Wiedemann74", "跟驰加减速度随机波动系数 BNULLMult", -99, 99, Dec, Fixed},
        {"w74.BMAXadd", "Wiedemann74", "最大加速度固定项 BMAXadd", -99, 99, Dec, Fixed},
        {"w74.BMINadd", "Wiedemann74", "最大减速度固定项 BMINadd", -99, 99, Dec, Fixed},
        {"w99.CC0", "Wiedemann99", "平均停车间距 CC0(m)", 0.5, 2.5, Dec, Edit},
        {"w99.CC1", "Wiedemann99", "期望车头时距 CC1(s)", 0.2, 2, Dec, Edit},
        {"w99.CC2", "Wiedemann99", "跟驰间距随机震荡 CC2(m)", 2, 8, Dec, Edit},
        {"w99.CC3", "Wiedemann99", "跟驰时距阈值 CC3(s)", -10, -2, Dec, Edit},
        {"w99.CC4", "Wiedemann99", "跟驰速度差阈值 CC4(m/s²)", -99, 99, Dec, Fixed},
        {"w99.CC5", "Wiedemann99", "跟驰速度差阈值 CC5(m/s²)", 0.05, 2, Dec, Edit},
        {"w99.CC6", "Wiedemann99", "跟驰速度随距离震荡 CC6", 0, 20, Dec, Edit},
        {"w99.BNULLmult", "Wiedemann99", "跟驰加减速度随机波动系数 BNULLmult(m/s²)", -99, 99, Dec, Fixed},
        {"w99.BMAXadd", "Wiedemann99", "最大加速度固定项 BMAXadd(m/s²)", -99, 99, Dec, Fixed},
        {"w99.BMINadd", "Wiedemann99", "最大减速度固定项 BMINadd(m/s²)", -99, 99, Dec, Fixed},
    };
    return Fields;
}

const QVector<Field> &laneChange()
{
    // The Mode rows are integers from 0 to 2, so exactly 0, 1 and 2 are accepted. The base gaps of
    // the two force rows may be negative, down to -2, while those of the freely and mandatory rows
    // start at 0.
    static const QVector<Field> Fields{
        {"free.desiredSpeedDown.speed", "自由变道", "本车速度 < 期望速度：低速段期望速度(km/h)", 0, 40, Int, Edit},
        {"free.desiredSpeedDown.threshold", "自由变道", "本车速度 < 期望速度：低速段变道阈值(km/h)", 0, 99, Int, Edit},
        {"free.desiredSpeedUp.speed", "自由变道", "本车速度 < 期望速度：高速段期望速度(km/h)", 40, 140, Int, Edit},
        {"free.desiredSpeedUp.threshold", "自由变道", "本车速度 < 期望速度：高速段变道阈值(km/h)", 0, 99, Int, Edit},
        {"free.frontVehSpeedDown.speed", "自由变道", "前车速度 < 本车速度：低速段本车速度(km/h)", 0, 40, Int, Edit},
        {"free.frontVehSpeedDown.threshold", "自由变道", "前车速度 < 本车速度：低速段变道阈值(km/h)", 0, 99, Int, Edit},
        {"free.frontVehSpeedUp.speed", "自由变道", "前车速度 < 本车速度：高速段本车速度(km/h)", 40, 140, Int, Edit},
        {"free.frontVehSpeedUp.threshold", "自由变道", "前车速度 < 本车速度：高速段变道阈值(km/h)", 0, 99, Int, Edit},
        {"force.searchStartMode", "强制变道和压迫变道", "触发搜索变道间隙：方式", 0, 2, Int, Edit},
        {"force.searchStartValue", "强制变道和压迫变道", "触发搜索变道间隙：倍数", 1, 2000, Dec, Edit},
        {"force.forceStartMode", "强制变道和压迫变道", "触发压迫变道：方式", 0, 2, Int, Edit},
        {"force.forceStartValue", "强制变道和压迫变道", "触发压迫变道：倍数", 1, 2000, Dec, Edit},
        {"force.directStartMode", "强制变道和压迫变道", "触发直接变道：方式", 0, 2, Int, Edit},
        {"force.directStartValue", "强制变道和压迫变道", "触发直接变道：倍数", 1, 2000, Dec, Edit},
        {"interval.freelyFront.baseGap", "自由变道", "目标车道前车 基础间距(m)", 0, 50, Dec, Edit},
        {"interval.freelyRear.baseGap", "自由变道", "目标车道后车 基础间距(m)", 0, 50, Dec, Edit},
        {"interval.freelyFront.reactionTime", "自由变道", "目标车道前车 反应时间(s)", 0, 5, Dec, Edit},
        {"interval.freelyRear.reactionTime", "自由变道", "目标车道后车 反应时间(s)", 0, 5, Dec, Edit},
        {"interval.freelyFront.desiredDecel", "自由变道", "目标车道前车 最大可接受减速度(m/s²)", 0, 15, Dec, Edit},
        {"interval.freelyRear.desiredDecel", "自由变道", "目标车道后车 最大可接受减速度(m/s²)", 0, 15, Dec, Edit},
        {"interval.mandatoryFront.baseGap", "强制变道", "目标车道前车 基础间距(m)", 0, 50, Dec, Edit},
        {"interval.mandatoryRear.baseGap", "强制变道", "目标车道后车 基础间距(m)", 0, 50, Dec, Edit},
        {"interval.mandatoryFront.reactionTime", "强制变道", "目标车道前车 反应时间(s)", 0, 5, Dec, Edit},
        {"interval.mandatoryRear.reactionTime", "强制变道", "目标车道后车 反应时间(s)", 0, 5, Dec, Edit},
        {"interval.mandatoryFront.desiredDecel", "强制变道", "目标车道前车 最大可接受减速度(m/s²)", 0, 15, Dec, Edit},
        {"interval.mandatoryRear.desiredDecel", "强制变道", "目标车道后车 最大可接受减速度(m/s²)", 0, 15, Dec, Edit},
        {"interval.forceFront.baseGap", "压迫变道", "目标车道前车 基础间距(m)", -2, 50, Dec, Edit},
        {"interval.forceRear.baseGap", "压迫变道", "目标车道后车 基础间距(m)", -2, 50, Dec, Edit},
        {"interval.forceFront.reactionTime", "压迫变道", "目标车道前车 反应时间(s)", 0, 5, Dec, Edit},
        {"interval.forceRear.reactionTime", "压迫变道", "目标车道后车 反应时间(s)", 0, 5, Dec, Edit},
        {"interval.forceFront.desiredDecel", "压迫变道", "目标车道前车 最大可接受减速度(m/s²)", 0, 15, Dec, Edit},
        {"interval.forceRear.desiredDecel", "压迫变道", "目标车道后车 最大可接受减速度(m/s²)", 0, 15, Dec, Edit},
        {"trace.desiredTime", "变道时长", "车辆期望变道时长(s)", 1, 10, Dec, Edit},
        {"follow.oldLaneFrontFactor", "期望距离折减系数", "原车道前车", 0, 1, Dec, Edit},
        {"follow.newLaneFrontFactor", "期望距离折减系数", "目标车道前车", 0.1, 1, Dec, Edit},
        {"follow.forcePointFactor", "期望距离折减系数", "强制变道点", 0, 1, Dec, Edit},
    };
    return Fields;
}

const QVector<Field> &pedestrian()
{
    // These rows have an empty group, which nameOf leaves out of its text. The last row alone is
    // an integer.
    static const QVector<Field> Fields{
        {"maxSpeed", "", "最大速度(m/s)", 1, 4.5, Dec, Edit},
        {"maxAcce", "", "最大加速度(m/s²)", 1, 5, Dec, Edit},
        {"reachFinalTargetRadius", "", "终点到达标准(半径范围)(m)", 0.1, 50, Dec, Edit},
        {"reachMiddleTargetRadius", "", "途径点到达标准(半径范围)(m)", 0.1, 50, Dec, Edit},
        {"reachTempTargetRadius", "", "临时点到达标准(半径范围)(m)", 0.1, 30, Dec, Edit},
        {"detectNewTargetIntervalWhenReachTemp", "", "临时点重新探测下一目标间隔(s)", 0.01, 300, Dec, Edit},
        {"detectNewTargetIntervalWhenDetouring", "", "绕行车辆时目标点探测间隔(s)", 0.01, 100, Dec, Edit},
        {"meshSideLength", "", "网格大小(正方形边长)(m)", 0.1, 50, Dec, Edit},
        {"repulsiveForceStartStandard", "", "行人间排斥力起始计算距离(行人半径倍数)", 1, 100, Dec, Edit},
        {"densityTooHighStandard", "", "行人发生点密度过大标准(1.5m半径人超过人数)", 1, 100, Int, Edit},
    };
    return Fields;
}

const QVector<Field> &detour()
{
    // All rows here share the range 0 to 100000 and are editable, so in practice the check mainly
    // turns away negative and non-numeric input.
    static const QVector<Field> Fields{
        {"limitLowSpeedDuration", "绕行触发", "低速持续时间(s)", 0, 100000, Dec, Edit},
        {"limitStopDuration", "绕行触发", "停车持续时间(s)", 0, 100000, Dec, Edit},
        {"limitLowSpeed", "绕行触发", "低速限制值(m/s)", 0, 100000, Dec, Edit},
        {"conflictHotAreaExpandRange", "绕行触发", "交叉口最大拓展范围(m)", 0, 100000, Dec, Edit},
        {"multiDVehiEffectRange", "主从交互", "主车影响范围(m)", 0, 100000, Dec, Edit},
        {"multiDEffectVehiDetectDist", "主从交互", "从车探测面域长度(m)", 0, 100000, Dec, Edit},
        {"multiDEffectVehiStopDist", "主从交互", "从车探测面域安全长度(m)", 0, 100000, Dec, Edit},
        {"multiDCrashStopTime", "主从交互", "主从车碰撞停留时间(s)", 0, 100000, Dec, Edit},
    };
    return Fields;
}

// The name as it stands in a refusal, in Chinese quotation marks: “IDM 安全时距(s)” for a field with a
// group, “最大速度(m/s)” for one without.
QString nameOf(const Field &field)
{
    const QString label = QString::fromUtf8(field.label);
    const QString group = QString::fromUtf8(field.group);
    return group.isEmpty() ? QStringLiteral("“%1”").arg(label) : QStringLiteral("“%1 %2”").arg(group, label);
}

QString rangeText(double value)
{
    // Ten significant digits are enough to print 100000 without an exponent, and the 'g' format
    // adds no trailing zeros, so 0.05 stays "0.05" and 99 stays "99".
    return QString::number(value, 'g', 10);
}

// Why the value cannot be saved in the field, empty when it can; then
// `number` (if given) is the value read.
QString problemOfValue(const Field &field, const QVariant &value, double *number)
{
    // Numbers and typed text take the same path: both become text, lose surrounding blanks and are
    // parsed again. A string of blanks therefore counts as empty, not as an invalid number.
    const QString text = value.toString().trimmed();
    if (value.isNull() || text.isEmpty())
        return QStringLiteral("不能为空");
    bool isNumber = false;
    const double read = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(read) || (field.integer && read != std::floor(read)))
        return field.integer ? QStringLiteral("不是有效的整数") : QStringLiteral("不是有效的数值");
    // Both ends belong to the range: for w99.CC1, 0.2 and 2 are accepted and 0.19 is refused with
    // "应在 0.2 到 2 之间".
    if (read < field.minimum || read > field.maximum)
        return QStringLiteral("应在 %1 到 %2 之间").arg(rangeText(field.minimum), rangeText(field.maximum));
    // Written on success alone; after a problem the caller's variable keeps what it had.
    if (number)
        *number = read;
    return {};
}

} // namespace

// The names are compared exactly, including case. The empty result for an unknown type lets the
// callers loop over nothing: fieldItems gives an empty list, problemOf no problem, and
// checkedValues passes the map through.
QVector<Field> fieldsOf(const QString &modelType)
{
    if (modelType == QLatin1String("following"))
        return following();
    if (modelType == QLatin1String("laneChange"))
        return laneChange();
    if (modelType == QLatin1String("pedestrian"))
        return pedestrian();
    if (modelType == QLatin1String("detour"))
        return detour();
    return {};
}

QVariantList fieldItems(const QString &modelType)
{
    QVariantList items;
    // Keys are plain ASCII and can be read as Latin-1; groups and labels hold Chinese and Greek
    // text and need fromUtf8, or they would come out garbled.
    for (const Field &field : fieldsOf(modelType))
        items << QVariantMap{{QStringLiteral("key"), QLatin1String(field.key)},
                             {QStringLiteral("group"), QString::fromUtf8(field.group)},
                             {QStringLiteral("label"), QString::fromUtf8(field.label)},
                             {QStringLiteral("minimum"), field.minimum},
                             {QStringLiteral("maximum"), field.maximum},
                             {QStringLiteral("integer"), field.integer},
                             {QStringLiteral("editable"), field.editable}};
    return items;
}

QString problemOf(const QString &modelType, const QString &key, const QVariant &value)
{
    // Fixed fields are checked here too, unlike in checkedValues. The text returned does not name
    // the field, which suits a message shown beside its input.
    for (const Field &field : fieldsOf(modelType)) {
        if (key == QLatin1String(field.key))
            return problemOfValue(field, value, nullptr);
    }
    return {};
}

// Starts from a copy of the input and replaces entries in it, so whatever the loop skips is still
// in the result. Both out pointers are written without a test and must not be null. After a
// refusal the map may already hold some converted values, so use it only when the result is true.
bool checkedValues(const QString &modelType, const QVariantMap &values, QVariantMap *checked, QString *refusal)
{
    *checked = values;
    for (const Field &field : fieldsOf(modelType)) {
        const QString key = QLatin1String(field.key);
        const auto value = values.constFind(key);
        // A key that is absent is not an error and is not added, so a caller may pass just some of
        // the fields. This test must come before the iterator is dereferenced below.
        if (!field.editable || value == values.constEnd())
            continue;
        double number = 0;
        const QString problem = problemOfValue(field, *value, &number);
        // The first problem in table order ends the check, so one refusal names one field, as in
        // "模型参数“IDM 安全时距(s)”不能为空。"
        if (!problem.isEmpty()) {
            *refusal = QStringLiteral("模型参数%1%2。").arg(nameOf(field), problem);
            return false;
        }
        // Input text is stored as a number: "30" for free.desiredSpeedDown.speed becomes the
        // integer 30, "1.50" for motor.safeTimeInterval the double 1.5. The cast loses nothing,
        // since the value was found to be whole and within a small range.
        checked->insert(key, field.integer ? QVariant(qlonglong(number)) : QVariant(number));
    }
    // Done after the loop so that w99.CC5 is already checked and numeric. With CC5 at 0.35, CC4
    // becomes -0.35, replacing any CC4 that was passed in; without a CC5 in the map, CC4 is left
    // as it came. CC5's range of 0.05 to 2 keeps the result within CC4's own range.
    const QString cc5 = QStringLiteral("w99.CC5");
    if (modelType == QLatin1String("following") && checked->contains(cc5))
        checked->insert(QStringLiteral("w99.CC4"), -checked->value(cc5).toDouble());
    return true;
}

} // namespace TrovaAutoModelParameterFields
