// The result directory of a run: HostSimulation by topic.
#include "HostSimulation.h"

#include "HostEgoVehicles.h"
#include "HostResultFiles.h"
#include "RunEvaluation.h"
#include "RunRecord.h"
#include "TrovaAutoHostProtocol.h"

#include <QThread>

using namespace TROVA_MODEL;
using namespace TrovaAutoHostProtocol;

// Every missing key falls back on its own: QVariant turns it into an empty text or false, so an
// empty map gives a result output that is switched off and keeps the default weights.
HostResultOutput HostResultOutput::fromPayload(const QVariantMap &config)
{
    HostResultOutput output;
    output.directory = config.value(QLatin1String(ResultOutput::Directory)).toString();
    output.enabled = config.value(QLatin1String(ResultOutput::Enabled)).toBool();
    output.evaluation = config.value(QLatin1String(ResultOutput::EvaluationEnabled)).toBool();
    output.autoFinalize = config.value(QLatin1String(ResultOutput::AutoFinalize)).toBool();
    const QVariantMap weights = config.value(QLatin1String(ResultOutput::EvaluationDimensionWeights)).toMap();
    const auto weight = [&weights](const char *key, int fallback) {
        bool ok = false;
        const int value = weights.value(QLatin1String(key)).toInt(&ok);
        // A weight must read as an int from 1 to 100, else the struct's default stays: 55 replaces
        // the 40 of safety, while 0, 101 or a text that is no number leaves it at 40.
        return ok && value > 0 && value <= 100 ? value : fallback;
    };
    output.safetyWeight = weight(ResultOutput::Safety, output.safetyWeight);
    output.efficiencyWeight = weight(ResultOutput::Efficiency, output.efficiencyWeight);
    output.comfortWeight = weight(ResultOutput::Comfort, output.comfortWeight);
    return output;
}

QString HostSimulation::runId() const
{
    // Session 7 and generation 3 give "7-3": the generation tells apart the runs of one session.
    return QStringLiteral("%1-%2").arg(mSession).arg(mGeneration);
}

void HostSimulation::takeControlQuality(const HostControlQuality &links)
{
    // Copies just the two figures the links know; whatever else mControlQuality holds must
    // survive, so the struct is not assigned as a whole.
    mControlQuality.refusals = links.refusals;
    mControlQuality.losses = links.losses;
}

bool HostSimulation::resultPending() const
{
    // Needs all three: the run has ended, its record is still held, and a result is being waited
    // for. writeResult() and writeResultInBackground() both use this as their gate.
    return !mRunner && mRecord && mResultState == QLatin1String(ResultState::Finalizing);
}

bool HostSimulation::evaluationPendingForClose() const
{
    // During a run the record alone is enough, since its result is still to come. Afterwards only
    // "finalizing" counts, so a result that failed or was written does not hold up closing.
    return (mRunner && mRecord) || resultPending();
}

QString HostSimulation::requestResult(QString *message)
{
    if (mRunner)
        return QStringLiteral("请在仿真停止后生成结果。");
    // The path is set once a result was written, and the record is gone by then, so this check has
    // to come before the one for the record. A second request thus gets the path instead of a
    // refusal.
    if (!mArchivePath.isEmpty()) {
        *message = QStringLiteral("本次运行的评价结果已生成：%1").arg(mArchivePath);
        return {};
    }
    if (!mRecord)
        return hasRun() ? QStringLiteral("上次运行未开启结果输出与评价，不能生成评价结果。")
                        : QStringLiteral("还没有可生成结果的仿真运行。");
    // Writes nothing itself: it makes resultPending() true, so that the next call of writeResult()
    // or writeResultInBackground() does the work. This is also how a failed write is tried again.
    mResultState = QLatin1String(ResultState::Finalizing);
    mResultMessage = QStringLiteral("正在生成评价结果。");
    *message = QStringLiteral("已提交生成结果与评价。");
    return {};
}

HostResultContent HostSimulation::resultContent(const QString &projectPath) const
{
    HostResultContent content;
    content.outputDirectory = mOutput.directory;
    content.projectPath = projectPath;
    content.runId = runId();
    content.sceneName = mSceneName;
    content.startUtcMs = mStartUtcMs;
    content.endUtcMs = mEndUtcMs;
    // A borrowed pointer, valid as long as mRecord holds the record. That is enough for
    // writeResult(), which is done before it returns; the background writer needs a reference of
    // its own.
    content.record = mRecord.get();
    content.controlQuality = mControlQuality;
    RunEvaluationInput &input = content.input;
    input.safetyWeight = mOutput.safetyWeight;
    input.efficiencyWeight = mOutput.efficiencyWeight;
    input.comfortWeight = mOutput.comfortWeight;
    input.stopReason = mStopReason;
    input.fragmentSceneId = fragmentSceneId();
    for (const SceneSegment &segment : qAsConst(mScene.segments)) {
        for (const SimulationObstacle &obstacle : segment.obstacles)
            content.obstacles.append({segment.name, obstacle});
    }
    for (RunEvaluationInput::EgoRoute route : mEgoRoutes) {
        // The loop variable is a copy, so the name goes into the result's input and mEgoRoutes
        // stays as it was. An id without an entry gets an empty name.
        route.vehicleName = mEgoVehicleNames.value(route.externalEgoId);
        input.egoRoutes.append(route);
    }
    // A car put on the road with "手动驾驶" drives no route: its slot names it.
    for (const HostEgoVehicles::Builtin &vehicle : HostEgoVehicles::builtins()) {
        if (!vehicle.manualDriveSlot.isEmpty())
            input.routelessNames.insert(vehicle.id, QStringLiteral("手动驾驶 %1").arg(vehicle.manualDriveSlot));
    }
    return content;
}

void HostSimulation::writeResult(const QString &projectPath)
{
    // The order matters: a background write under way is waited for and its outcome taken, even a
    // failed one, so one call never writes the same result twice.
    if (finishResultWriting() || !resultPending())
        return;
    takeWrittenResult(HostResultFiles::evaluateAndWrite(resultContent(projectPath)));
}

// A long run's evaluation and files take seconds: the host's thread (the
// workbench's too) goes on meanwhile, and the snapshots say "finalizing".
// The writer holds the record; the run that ended no longer feeds it.
void HostSimulation::writeResultInBackground(const QString &projectPath)
{
    if (mResultWriter || !resultPending())
        return;
    // The thread and this object share only this holder. The content is gathered here, before the
    // thread starts, so the writer reads no member of this object.
    auto written = std::make_shared<HostResultWritten>();
    mResultWritten = written;
    HostResultContent content = resultContent(projectPath);
    std::shared_ptr<const RunRecord> record = mRecord;
    mResultWriter = QThread::create([written, content, record]() mutable {
        // Points the content at the record the lambda itself keeps alive, so mRecord may be
        // dropped while the thread works. The lambda is mutable because it changes the content and
        // then moves it away.
        content.record = record.get();
        *written = HostResultFiles::evaluateAndWrite(std::move(content));
    });
    if (!mResultReceiver)
        mResultReceiver = std::make_unique<QObject>();
    // The end of a writer already taken by writeResult() finds another one.
    QThread *writer = mResultWriter;
    // The signal comes from the writer's thread and the receiver lives on this one, so Qt queues
    // the call here, and the members are touched by one thread only. Destroying the receiver ends
    // the connection.
    QObject::connect(mResultWriter, &QThread::finished, mResultReceiver.get(), [this, writer] {
        if (writer == mResultWriter)
            finishResultWriting();
    });
    mResultWriter->start();
}

bool HostSimulation::finishResultWriting()
{
    if (!mResultWriter)
        return false;
    // The holder is kept in a local because dropResultWriter() resets the member. It is read only
    // after the wait in there, when the thread can no longer write to it.
    const std::shared_ptr<HostResultWritten> written = mResultWritten;
    dropResultWriter();
    takeWrittenResult(*written);
    return true;
}

void HostSimulation::dropResultWriter()
{
    if (!mResultWriter)
        return;
    // Blocks until the thread is done, since a QThread must not be destroyed while it runs. Called
    // on its own, this discards what was written.
    mResultWriter->wait();
    // Its end may still be on its way to the receiver.
    mResultWriter->deleteLater();
    mResultWriter = nullptr;
    mResultWritten.reset();
}

void HostSimulation::takeWrittenResult(const HostResultWritten &written)
{
    // A result that could not be written keeps its record: asking again
    // tries again.
    mArchivePath = written.archivePath;
    // An empty path is the sign of failure. The state leaves "finalizing", so nothing is tried
    // again until requestResult() asks for it.
    if (mArchivePath.isEmpty()) {
        mResultState = QLatin1String(ResultState::Error);
        mResultMessage = written.error;
        qWarning("TROVA_WIN: %s", qUtf8Printable(written.error));
        return;
    }
    mRecord.reset();
    const RunEvaluation &e = written.evaluation;
    mEvaluationKeys = {
        {QLatin1String(Snapshot::ResultQuality), e.quality.toVariantMap()},
        {QLatin1String(Snapshot::EvaluationSummary), e.summary.toVariantMap()},
        {QLatin1String(Snapshot::EvaluationVehicleItems), e.vehicleItems.toVariantList()},
        {QLatin1String(Snapshot::EvaluationDimensionItems), e.dimensionItems.toVariantList()},
        {QLatin1String(Snapshot::EvaluationEventItems), e.eventItems.toVariantList()},
        {QLatin1String(Snapshot::EvaluationInteractionItems), e.interactionItems.toVariantList()},
        {QLatin1String(Snapshot::EvaluationSceneItems), e.sceneItems.toVariantList()},
    };
    mResultState = QLatin1String(e.warning ? ResultState::Warning : ResultState::Ready);
    // One decimal is shown: a score of 86.37 reads 86.4.
    mResultMessage = QStringLiteral("评价结果已生成：总分 %1。")
                         .arg(e.summary.value(QStringLiteral("score")).toDouble(), 0, 'f', 1);
    // A failed run can still have a record to evaluate; its error goes before the score, so that
    // one message tells both.
    if (!mFailure.isEmpty())
        mResultMessage.prepend(QStringLiteral("仿真运行出错：%1。").arg(mFailure));
    qInfo("TROVA_WIN: run result written to %s", qUtf8Printable(mArchivePath));
}
