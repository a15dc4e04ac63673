/*
 * Builds the texts that go with a result: an HTML report made from the evaluation's JSON object,
 * and a fixed description of the result files. The report is put together from top to bottom, with
 * small helpers that turn JSON values into cells and rows into tables. Those helpers escape the
 * text they take from the object, while row() and the table builders pass on finished HTML.
 * Members that are absent mostly show as "--" or an empty cell, so an incomplete evaluation still
 * gives a whole page.
 */
#include "HostResultReport.h"

#include "RunEvaluation.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

namespace {

// A JSON value as HTML text: numbers as runFigure writes them, booleans as 是 or 否, strings
// escaped. Null, absent members, arrays and objects give an empty text, since toString() is empty
// for them.
QString escaped(const QJsonValue &value)
{
    if (value.isDouble())
        return TROVA_MODEL::runFigure(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    return value.toString().toHtmlEscaped();
}

// A score as the workbench's evaluation panel writes it: one decimal.
QString score(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'f', 1) : QStringLiteral("--");
}

// Cells go in as they are, so that they may hold markup such as <b>; callers must escape any text
// from the evaluation first.
QString row(const QStringList &cells, const QString &tag = QStringLiteral("td"))
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        html += QStringLiteral("<%1>%2</%1>").arg(tag, cell);
    return html + QStringLiteral("</tr>\n");
}

// A metric's value or threshold with its unit, "--" without one.
QString measured(const QJsonObject &item, const char *valueKey, const char *unitKey)
{
    const QJsonValue value = item.value(QLatin1String(valueKey));
    // A zero is a value and is shown; only an absent, null or empty one becomes "--".
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
        return QStringLiteral("--");
    const QString unit = item.value(QLatin1String(unitKey)).toString();
    // Counts are whole, as the panel writes them.
    const QString text = value.isDouble() && unit == QStringLiteral("次") ? QString::number(qRound64(value.toDouble()))
                                                                          : escaped(value);
    // With the unit 次 a value of 3 reads "3 次"; without a unit the number stands alone.
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit.toHtmlEscaped();
}

// Each dimension gives a row with its name in bold, followed by a row per metric whose first cell
// is empty. Each row has six cells to match the header, so a new column has to be added in all
// three places.
QString dimensionTable(const QJsonArray &dimensions)
{
    QString html = QStringLiteral("<table>\n") + row({QStringLiteral("维度"), QStringLiteral("指标"),
                                                      QStringLiteral("当前值"), QStringLiteral("阈值"),
                                                      QStringLiteral("得分"), QStringLiteral("说明")},
                                                     QStringLiteral("th"));
    for (const QJsonValue &d : dimensions) {
        const QJsonObject dimension = d.toObject();
        // Counts as available when the member is absent; only an explicit false marks a lack of
        // data.
        const bool available = dimension.value(QStringLiteral("available")).toBool(true);
        // The weight is a whole percentage: 40 reads "权重 40%". The last percent sign has no digit
        // after it, so arg() leaves it alone.
        html += row({QStringLiteral("<b>%1</b>").arg(escaped(dimension.value(QStringLiteral("name")))),
                     available ? QStringLiteral("等级 %1 · 权重 %2%")
                                     .arg(escaped(dimension.value(QStringLiteral("grade"))),
                                          QString::number(dimension.value(QStringLiteral("weight")).toInt()))
                               : QStringLiteral("数据不足"),
                     QString(), QString(), available ? escaped(dimension.value(QStringLiteral("score"))) : QString(),
                     QString()});
        for (const QJsonValue &m : dimension.value(QStringLiteral("metricItems")).toArray()) {
            const QJsonObject metric = m.toObject();
            const bool scored = metric.value(QStringLiteral("available")).toBool(true);
            // Three cases: no data to score by, a score with a value to show, and a score without
            // one. Unlike "available", "valueAvailable" counts as false when absent, so a value
            // must be announced to be shown.
            const QString value = !scored ? QStringLiteral("数据不足")
                                  : metric.value(QStringLiteral("valueAvailable")).toBool()
                                      ? measured(metric, "value", "unit")
                                      : QStringLiteral("--");
            html += row({QString(), escaped(metric.value(QStringLiteral("name"))), value,
                         measured(metric, "thresholdValue", "thresholdUnit"),
                         scored ? escaped(metric.value(QStringLiteral("score"))) : QStringLiteral("--"),
                         escaped(metric.value(QStringLiteral("detail")))});
        }
    }
    return html + QStringLiteral("</table>\n");
}

// As the workbench's evaluation panel says it.
QString severityText(const QString &severity)
{
    // Two severities share the strongest label. Unknown or empty ones fall through to the mildest,
    // 提示.
    if (severity == QLatin1String("critical") || severity == QLatin1String("error"))
        return QStringLiteral("严重");
    return severity == QLatin1String("warning") ? QStringLiteral("警告") : QStringLiteral("提示");
}

QString position(const QJsonObject &event, const char *prefix)
{
    // The prefix picks the vehicle: "ego" reads egoPositionX and egoPositionY. Both must be
    // numbers, as half a position is of no use.
    const QJsonValue x = event.value(QLatin1String(prefix) + QLatin1String("PositionX"));
    const QJsonValue y = event.value(QLatin1String(prefix) + QLatin1String("PositionY"));
    if (!x.isDouble() || !y.isDouble())
        return QStringLiteral("--");
    return QStringLiteral("(%1, %2)").arg(x.toDouble(), 0, 'f', 2).arg(y.toDouble(), 0, 'f', 2);
}

QString eventTable(const QJsonArray &events)
{
    QString html = QStringLiteral("<table>\n")
                   + row({QStringLiteral("级别"), QStringLiteral("事件类型"), QStringLiteral("仿真时间 (s)"),
                          QStringLiteral("车辆 A ID"), QStringLiteral("车辆 A 位置 (m)"), QStringLiteral("车辆 B ID"),
                          QStringLiteral("车辆 B 位置 (m)"), QStringLiteral("观测值"), QStringLiteral("触发阈值"),
                          QStringLiteral("说明")},
                         QStringLiteral("th"));
    // Rows keep the order of the array; nothing is sorted here.
    for (const QJsonValue &e : events) {
        const QJsonObject event = e.toObject();
        // Empty for an event that involves a single vehicle; its cell then shows "--".
        const QString other = event.value(QStringLiteral("otherVehicleId")).toString();
        // Time is stored in milliseconds and shown in seconds with two decimals: 12340 becomes
        // 12.34. The ten cells follow the order of the header above.
        html += row({severityText(event.value(QStringLiteral("severity")).toString()),
                     TROVA_MODEL::runEventLabel(event.value(QStringLiteral("type")).toString()).toHtmlEscaped(),
                     QString::number(event.value(QStringLiteral("simulationTimeMs")).toDouble() / 1000.0, 'f', 2),
                     escaped(event.value(QStringLiteral("vehicleId"))), position(event, "ego"),
                     other.isEmpty() ? QStringLiteral("--") : other.toHtmlEscaped(), position(event, "other"),
                     measured(event, "value", "unit"), measured(event, "thresholdValue", "thresholdUnit"),
                     escaped(event.value(QStringLiteral("description")))});
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

namespace HostResultReport {

// The whole page from the evaluation file's object. It depends on that object alone, so the same
// object gives the same page.
QString html(const QJsonObject &evaluation)
{
    const QJsonObject summary = evaluation.value(QStringLiteral("summary")).toObject();
    const QJsonObject quality = evaluation.value(QStringLiteral("quality")).toObject();
    // The style is part of the page, so the report can be opened or copied without any other file.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>仿真评价报告</title>\n"
        "<style>body{font-family:sans-serif;margin:24px;color:#1f2933}table{border-collapse:collapse;margin:12px 0}"
        "td,th{border:1px solid #c5ccd3;padding:4px 10px;text-align:left}th{background:#eef1f4}</style>\n"
        "</head>\n<body>\n");
    html += QStringLiteral("<h1>仿真评价报告：%1</h1>\n").arg(escaped(evaluation.value(QStringLiteral("sceneName"))));
    // The time is stored as a double and turned back into whole milliseconds. It is shown in UTC,
    // whereas the result folder's name uses local time, so the two can differ by hours.
    html += QStringLiteral("<p>运行 %1，生成于 %2 (UTC)。</p>\n")
                .arg(escaped(evaluation.value(QStringLiteral("runId"))),
                     QDateTime::fromMSecsSinceEpoch(qint64(evaluation.value(QStringLiteral("generatedAtUtcMs")).toDouble()),
                                                    Qt::UTC)
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Each vehicle under test with the total and verdict the workbench's
    // overview shows for it, in its order; then the whole run's, named as
    // such, so that no figure stands for another.
    const QJsonArray vehicles = evaluation.value(QStringLiteral("vehicleItems")).toArray();
    html += QStringLiteral("<h2>总览</h2>\n<table>\n")
            + row({QStringLiteral("被测车辆"), QStringLiteral("总分"), QStringLiteral("等级"), QStringLiteral("结论")},
                  QStringLiteral("th"));
    // A score that is not a number shows as "--", so a vehicle without a total still has its row.
    for (const QJsonValue &v : vehicles) {
        const QJsonObject vehicle = v.toObject();
        html += row({QStringLiteral("%1（ID：%2）")
                         .arg(escaped(vehicle.value(QStringLiteral("vehicleName"))),
                              escaped(vehicle.value(QStringLiteral("vehicleId")))),
                     score(vehicle.value(QStringLiteral("score"))), escaped(vehicle.value(QStringLiteral("grade"))),
                     escaped(vehicle.value(QStringLiteral("judgement")))});
    }
    // The count goes in first and fills %1; the four texts then fill %2 to %5 in one pass. In this
    // order no text from the evaluation is searched for places to fill.
    html += QStringLiteral("</table>\n<p>本次运行共 %1 辆被测车：平均总分 %2，等级 %3，%4；碰撞：%5。</p>\n")
                .arg(vehicles.size())
                .arg(score(summary.value(QStringLiteral("score"))), escaped(summary.value(QStringLiteral("grade"))),
                     escaped(summary.value(QStringLiteral("judgement"))),
                     escaped(summary.value(QStringLiteral("collision"))));

    // A second pass over the same vehicles: a section for each with its dimensions, in the order
    // of the table above.
    for (const QJsonValue &v : vehicles) {
        const QJsonObject vehicle = v.toObject();
        html += QStringLiteral("<h2>%1（ID：%2）：%3 分，%4</h2>\n")
                    .arg(escaped(vehicle.value(QStringLiteral("vehicleName"))),
                         escaped(vehicle.value(QStringLiteral("vehicleId"))),
                         score(vehicle.value(QStringLiteral("score"))),
                         escaped(vehicle.value(QStringLiteral("judgement"))));
        html += dimensionTable(vehicle.value(QStringLiteral("dimensionItems")).toArray());
    }

    const QJsonArray events = evaluation.value(QStringLiteral("eventItems")).toArray();
    // The heading stays when there are no events, so that a count of 0 is stated; only the table
    // is left out.
    html += QStringLiteral("<h2>关键事件（%1 条）</h2>\n").arg(events.size());
    if (!events.isEmpty())
        html += eventTable(events);

    // Each warning is escaped before they are joined into one cell, as row() does not escape.
    QStringList warnings;
    for (const QJsonValue &w : quality.value(QStringLiteral("warnings")).toArray())
        warnings << escaped(w);
    // Two cells to a row, without a header: the first names the figure and the second gives it.
    // This also closes the page, so new sections belong above it.
    html += QStringLiteral("<h2>数据质量</h2>\n<table>\n")
            + row({QStringLiteral("等级"), escaped(quality.value(QStringLiteral("level")))})
            + row({QStringLiteral("采集帧"), escaped(quality.value(QStringLiteral("frameCount")))})
            + row({QStringLiteral("结束方式"), escaped(quality.value(QStringLiteral("stopReason")))})
            + row({QStringLiteral("提示"), warnings.isEmpty() ? QStringLiteral("--") : warnings.join(QStringLiteral("；"))})
            + QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

// The text of the description file, the same for each run. File names, columns and thresholds are
// spelled out by hand, so a change to a table's header in the result writer, or to the
// evaluation's limits, has to be repeated here.
QString description()
{
    // One literal joined from many pieces: a line of the file ends only where a piece has "\n". No
    // arg() is applied, so percent signs such as that in "30%" are plain text.
    return QStringLiteral(
        "# 仿真结果数据说明\n\n"
        "本目录是一次仿真运行的结果，由仿真结束时写出；时间均为仿真时间（毫秒），坐标为路网坐标（米，X 轴向右、"
        "Y 轴向上，与外部主车通信协议相同），航向角 headingRad 自 X 轴正向起逆时针为正（弧度）。\n\n"
        "| 文件 | 内容 |\n|---|---|\n"
        "| 车辆状态.csv | 每个采样时刻每辆车的状态：timeMs, vehicleId, type, role（ego 被测车 / background 场景背景车 "
        "/ "
        "network 路网交通）, routeId, x, y, headingRad, speedMps, accelerationMps2, leaderId, leaderGapM, "
        "ttcS（追近前车时的碰撞时间，空表示未追近） |\n"
        "| 行人状态.csv | 每个采样时刻每个行人的状态：timeMs, pedestrianId, type, x, y, headingRad, speedMps, "
        "crosswalkId, waiting |\n"
        "| 信号灯状态.csv | 信号灯颜色的每次变化：timeMs, lampId, kind（signal 信号灯 / crosswalk 人行横道灯）, "
        "colour（green, amber, red, off） |\n"
        "| 障碍物状态.csv | 场景的障碍物：scene, name, startSec, endSec, polygon（以分号分隔的 \"x y\" 点） |\n"
        "| 评价参与者.csv | 运行中出现的每辆车：vehicleId, role, type, routeId, routeName, externalEgoId, "
        "vehicleName, firstSeenMs, lastSeenMs |\n"
        "| 被测车轨迹.csv | 被测车的轨迹：timeMs, vehicleId, externalEgoId, routeId, x, y, headingRad, speedMps, "
        "accelerationMps2（由键盘或外部控制程序驱动的车辆按相邻采样间的实际位移计算，倒车为负，与评价所用一致） |\n"
        "| 评价结果.json | 评价结果：总分、各被测车的安全性、效率、舒适性维度与指标、关键事件、触发器执行情况、"
        "数据质量 |\n"
        "| 评价报告.html | 由评价结果生成的网页版报告 |\n"
        "| 数据说明.md | 本说明 |\n\n"
        "评价方法（详见评价规则）：安全性看碰撞、最小碰撞时间（TTC，告警 2.0 s）、后侵入时间（PET，1.5 s）、闯红灯、"
        "车道偏离（车身越出路径车道边缘 0.2 m 持续 0.5 s）、逆行（与路径方向相差 90° 持续 1.0 s）与最小净距（1.0 m）；"
        "效率看任务完成（车头到达路径终点 3 m 内且此前未驶离路径所经道路，30%）、行程耗时（50%）、平均速度（10%）"
        "与倒车样本比例（10%）；舒适性看纵向加速度（3.0 m/s²）、纵向加加速度（6.0 m/s³）、横向加速度（2.5 m/s²）、"
        "横向加加速度（1.0 m/s³）与横摆角速度（0.5 rad/s），变化率按 0.5 s 内的变化计。每辆被测车的总分为三个维度按"
        "评价权重的加权平均，发生碰撞时总分为 0；60 分及以上且无碰撞、已完成任务、未闯红灯为通过；"
        "本次运行的平均总分为各被测车总分的平均，全部被测车通过才为通过。\n\n"
        "由外部控制程序驱动的被测车与控制程序逐步同步：评价结果.json 的数据质量（quality）中，controlRefusals "
        "列出因内容无效（非有限数、超出路网、超过最高速度或加速度上限）被拒绝的控制指令，controlLosses 列出失去联系"
        "（控制超时或断开）或未开始控制的控制程序及其仿真时间，controlWaits 列出仿真等待控制程序应答的步数与时长。\n");
}

} // namespace HostResultReport
