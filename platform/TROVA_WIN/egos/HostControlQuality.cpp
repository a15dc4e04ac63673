/*
 * Writes the recorded trouble with outside controllers into a run's evaluation, both as structured
 * entries and as sentences for the reader. Three passes over refusals, losses and waits fill one
 * array each and add to a common list of warnings, which goes back into the quality at the end
 * together with the lowered level.
 */
#include "HostControlQuality.h"

#include <QJsonArray>

namespace {

QString seconds(double ms)
{
    // Two decimals below ten seconds, one from there on: 1234 ms reads 1.23, 12345 ms reads 12.3.
    return QString::number(ms / 1000.0, 'f', ms < 10000 ? 2 : 1);
}

} // namespace

void HostControlQuality::addTo(TROVA_MODEL::RunEvaluation &evaluation) const
{
    // An untroubled run gets no empty entries and keeps its level.
    if (isEmpty())
        return;
    QJsonObject &quality = evaluation.quality;
    // Starts from the warnings already there, since the insert at the end replaces the whole list.
    QJsonArray warnings = quality.value(QStringLiteral("warnings")).toArray();
    QJsonArray refused;
    for (const Refusals &r : refusals) {
        // Ids go out as text because a JSON number is a double and can't hold every 64-bit integer
        // exactly.
        refused.append(QJsonObject{{"externalEgoId", QString::number(r.externalEgoId)},
                                   {"vehicleName", r.vehicleName},
                                   {"count", r.count},
                                   {"first", QJsonArray::fromStringList(r.first)}});
        warnings.append(QStringLiteral("被测车辆“%1”的控制程序有 %2 条控制指令因内容无效被拒绝，车辆沿用上一条有效指令"
                                       "（首条在%3）")
                            .arg(r.vehicleName)
                            .arg(r.count)
                            .arg(r.first.value(0)));
    }
    QJsonArray lost;
    for (const Loss &l : losses) {
        lost.append(QJsonObject{{"externalEgoId", QString::number(l.externalEgoId)},
                                {"vehicleName", l.vehicleName},
                                {"simulationTimeMs", double(l.simulationTimeMs)},
                                {"reason", l.reason}});
        // A negative time marks a controller that never took control, so no moment of loss is
        // named.
        warnings.append(l.simulationTimeMs < 0
                            ? QStringLiteral("被测车辆“%1”的控制程序在本次运行中没有开始控制：%2").arg(l.vehicleName, l.reason)
                            : QStringLiteral("被测车辆“%1”的控制程序在仿真时间 %2 s 失去联系：%3")
                                  .arg(l.vehicleName, seconds(double(l.simulationTimeMs)), l.reason));
    }
    QJsonArray waited;
    for (const Waits &w : waits) {
        waited.append(QJsonObject{{"externalEgoId", QString::number(w.externalEgoId)},
                                  {"vehicleName", w.vehicleName},
                                  {"steps", w.steps},
                                  {"totalMs", w.totalMs},
                                  {"longestMs", w.longestMs}});
        warnings.append(QStringLiteral("仿真有 %1 步等待被测车辆“%2”的控制程序应答，共 %3 s，最长 %4 s，"
                                       "仿真时间照常逐步推进，只是实时节奏放慢。")
                            .arg(w.steps)
                            .arg(w.vehicleName, seconds(w.totalMs), seconds(w.longestMs)));
    }
    // Once there is trouble of one kind, the other two arrays are written as well, if need be
    // empty.
    quality.insert(QStringLiteral("controlRefusals"), refused);
    quality.insert(QStringLiteral("controlLosses"), lost);
    quality.insert(QStringLiteral("controlWaits"), waited);
    quality.insert(QStringLiteral("warnings"), warnings);
    // Only "good" is lowered; another level stays as it is.
    if (quality.value(QStringLiteral("level")).toString() == QLatin1String("good"))
        quality.insert(QStringLiteral("level"), QStringLiteral("warning"));
    evaluation.warning = true;
}
