/*
 * Builds the rows of the run overview and of the participant counts from a snapshot, as plain list
 * items with stable ids. Most values are read straight from the snapshot, while obstacles and
 * triggers are counted for the selected scene. The trigger count may finish after the rows are
 * returned; TriggerCount then reports it through its callback, and setTriggerCount writes it into
 * the rows already built. The caller must therefore keep one TriggerCount alive across refreshes,
 * as it holds the last counted list and its result.
 */
#include "TrovaAutoRunMetricRows.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <utility>

namespace {

namespace Protocol = TrovaAutoHostProtocol;

TrovaAutoWorkspaceListItem infoRow(const QString &id, const QString &name, const QString &type, const QString &status,
                                   const QString &summary)
{
    TrovaAutoWorkspaceListItem row;
    row.id = id;
    row.name = name;
    row.type = type;
    row.status = status;
    row.summary = summary;
    row.warningLevel = QStringLiteral("info");
    return row;
}

TrovaAutoWorkspaceListItem metricRow(const char *id, const QString &name, const char *type, const QString &status,
                                     const QString &summary)
{
    return infoRow(QStringLiteral("metric:") + QLatin1String(id), name, QLatin1String(type), status, summary);
}

// A kind's participants running now (status) and created so far (summary).
TrovaAutoWorkspaceListItem participantCountRow(const char *id, const QString &name, int runningCount, int createdCount)
{
    // The prefix differs from the one of metricRow, so the ids of the two tables cannot collide.
    return infoRow(QStringLiteral("evaluation:") + QLatin1String(id), name, QStringLiteral("participantCount"),
                   QString::number(runningCount), QString::number(createdCount));
}

// Shared by build and setTriggerCount: a late count finds its row only while both form the same
// id, "metric:trigger-count".
constexpr char TriggerCountRow[] = "trigger-count";

QString positiveOrDash(int value, const QString &pattern)
{
    // Zero and negative values count as not known. With the pattern "%1 FPS", 20 gives "20 FPS"
    // and 0 gives "--".
    return value < 1 ? QStringLiteral("--") : pattern.arg(value);
}

// The number behind the scene prefix: a rest of "12" gives 12. An id with another prefix, or a
// rest that is no number, gives 0.
qint64 fragmentSceneIdOf(const QString &selectedSceneId)
{
    const QString prefix = QLatin1String(Protocol::SceneLibraryWord::ScenePrefix);
    return selectedSceneId.startsWith(prefix) ? selectedSceneId.mid(prefix.size()).toLongLong() : 0;
}

int obstacleCount(const QVariantList &obstacles, qint64 sceneId)
{
    int count = 0;
    for (const QVariant &value : obstacles) {
        const QVariantMap obstacle = value.toMap();
        // Both conditions are needed: an obstacle of another scope is left out even when it
        // carries this scene's id.
        if (obstacle.value(QStringLiteral("scope")).toString() == QLatin1String("scene")
            && obstacle.value(QStringLiteral("fragmentSceneId")).toLongLong() == sceneId)
            ++count;
    }
    return count;
}

} // namespace

TrovaAutoRunMetricRows::TriggerCount::TriggerCount(std::function<void(int)> counted)
    : mCounted(std::move(counted))
{
}

// Lists are compared by shared storage, not by content, which costs the same for ten participants
// as for thousands. This is sound because the members hold their own reference: the storage cannot
// be freed and reused for another list, and a writer elsewhere has to detach first, which gives
// the changed list new storage.
int TrovaAutoRunMetricRows::TriggerCount::of(const QVariantList &scenes, qint64 sceneId)
{
    for (const QVariant &value : scenes) {
        const QVariantMap scene = value.toMap();
        if (scene.value(QLatin1String(Protocol::SceneLibraryItem::RawId)).toLongLong() != sceneId)
            continue;
        const QVariantList participants = scene.value(QStringLiteral("participants")).toList();
        // This list is already counted. A walk still running belongs to another list, and its
        // result would replace the right count, so it is stopped.
        if (participants.isSharedWith(mParticipants)) {
            mWalk.stop();
            return mCount;
        }
        // The same list is being counted right now; starting again at every refresh could keep a
        // long walk from ever finishing. The running check matters because a stopped walk leaves
        // its list in mCounting.
        if (mWalk.running() && participants.isSharedWith(mCounting))
            return mCount;
        // The walk reads this member by index over later turns, so the list has to outlive the
        // call, and its partial sum stays apart from mCount, which is still being shown.
        mCounting = participants;
        mCountedSoFar = 0;
        const auto count = [this](int index) {
            // Kept across calls, so the reader is not constructed anew for each participant.
            static thread_local TrovaAutoProtocolKeys::MapReader<Protocol::RouteItem::ScriptType> fields;
            fields.read(mCounting.at(index));
            // A missing or non-numeric script type converts to 0 and is not counted.
            if (fields.value<Protocol::RouteItem::ScriptType>().toInt() >= 1)
                ++mCountedSoFar;
        };
        const auto done = [this](bool later) {
            // Only a finished walk moves its list to mParticipants, together with its count; a
            // stopped one never passes for a counted list.
            mParticipants = std::exchange(mCounting, {});
            mCount = mCountedSoFar;
            // A count finished within start reaches the caller as the return value of this
            // function, so the callback is needed only for a later one.
            if (later && mCounted)
                mCounted(mCount);
        };
        mWalk.start(participants.size(), count, done);
        // The new count when the walk finished at once, otherwise the previous one until the
        // callback brings the new.
        return mCount;
    }
    // No scene has this id. A walk left running would later report a count for a scene that is no
    // longer shown. The last counted list is kept, so coming back to its scene costs no new walk.
    mWalk.stop();
    return 0;
}

QVector<TrovaAutoWorkspaceListItem> TrovaAutoRunMetricRows::build(const TrovaAutoWorkspaceSnapshot &snapshot,
                                                                  const Context &context, TriggerCount &triggerCount)
{
    const TrovaAutoMonitorSlice &monitor = snapshot.monitor;
    const qint64 sceneId = fragmentSceneIdOf(context.selectedSceneId);
    // The default of 20 applies only when the key is absent; a stored value that is no number
    // becomes 0 and shows as "--".
    const int accuracy = context.editorData.value(QStringLiteral("simulationAccuracy"), 20).toInt();
    const auto count = [](qint64 value) { return QString::number(value); };
    // The time is divided as a floating-point number to keep the fraction: 12500 ms shows as 12.50
    // seconds.
    return {
        metricRow("mode", QStringLiteral("运行方式"), "summary", context.modeText, context.statusText),
        metricRow("time", QStringLiteral("运行时间"), "summary",
                  QStringLiteral("%1 秒").arg(QString::number(snapshot.run.simulationTimeMs / 1000.0, 'f', 2)),
                  QStringLiteral("当前仿真秒数")),
        metricRow("fps", QStringLiteral("仿真精度"), "summary", positiveOrDash(accuracy, QStringLiteral("%1 FPS")),
                  QStringLiteral("当前仿真配置精度")),
        metricRow("multiplier", QStringLiteral("实时倍率"), "summary",
                  positiveOrDash(snapshot.run.simulationMultiplier, QStringLiteral("%1x")),
                  QStringLiteral("由真实仿真配置上报")),
        metricRow("ego-running", QStringLiteral("实时主车数量"), "vehicle", count(monitor.egoVehicleRunningCount),
                  QStringLiteral("当前快照主车")),
        metricRow("motor-running", QStringLiteral("实时背景机动车数量"), "vehicle",
                  count(monitor.backgroundMotorVehicleRunningCount), QStringLiteral("当前快照背景机动车")),
        metricRow("nonmotor-running", QStringLiteral("实时背景非机动车数量"), "vehicle",
                  count(monitor.backgroundNonMotorVehicleRunningCount), QStringLiteral("当前快照背景非机动车")),
        metricRow("pedestrian-running", QStringLiteral("实时背景行人数量"), "vehicle",
                  count(monitor.pedestrianRunningCount), QStringLiteral("当前运行行人")),
        metricRow("signal-count", QStringLiteral("信号灯总数"), "element", count(snapshot.network.signalLampCount),
                  QStringLiteral("当前路网信号灯")),
        metricRow("obstacle-count", QStringLiteral("场景障碍物总数"), "element",
                  count(obstacleCount(snapshot.scene.obstacleItems, sceneId)), QStringLiteral("当前场景所属障碍物")),
        metricRow(TriggerCountRow, QStringLiteral("触发器总数"), "element",
                  count(triggerCount.of(snapshot.library.fragmentSceneItems, sceneId)),
                  QStringLiteral("当前场景已配置触发器")),
    };
}

bool TrovaAutoRunMetricRows::setTriggerCount(QVector<TrovaAutoWorkspaceListItem> &rows, int count)
{
    const QString id = QStringLiteral("metric:") + QLatin1String(TriggerCountRow);
    for (TrovaAutoWorkspaceListItem &row : rows) {
        if (row.id == id) {
            // Only the status changes; name, type and summary stay as build set them.
            row.status = QString::number(count);
            return true;
        }
    }
    return false;
}

QVector<TrovaAutoWorkspaceListItem> TrovaAutoRunMetricRows::evaluationCountRows(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    const TrovaAutoMonitorSlice &monitor = snapshot.monitor;
    // The status holds the running number and the summary the created one, both as bare numbers
    // without a unit.
    return {
        participantCountRow("ego-count", QStringLiteral("主车"), monitor.egoVehicleRunningCount,
                            monitor.egoVehicleCreatedCount),
        participantCountRow("motor-count", QStringLiteral("背景机动车"), monitor.backgroundMotorVehicleRunningCount,
                            monitor.backgroundMotorVehicleCreatedCount),
        participantCountRow("nonmotor-count", QStringLiteral("背景非机动车"),
                            monitor.backgroundNonMotorVehicleRunningCount, monitor.backgroundNonMotorVehicleCreatedCount),
        participantCountRow("pedestrian-count", QStringLiteral("背景行人"), monitor.pedestrianRunningCount,
                            monitor.pedestrianCreatedCount),
    };
}
