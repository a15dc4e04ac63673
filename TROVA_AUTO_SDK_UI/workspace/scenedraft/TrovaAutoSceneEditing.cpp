/*
 * Stores the state behind the editing panels and announces its parts through separate signals.
 * Most setters compare the new value with the one held and stay silent when nothing differs; the
 * model parameters and signalPlanSummaryTaken are announced on each call, and a new scene slice is
 * not announced here. takeSignalPlanRequest() and takeSignalPlanRead() work as a pair, the first
 * handing out one request and the second marking the summary as loaded. Lists and summaries that
 * may be large are passed to release helpers when replaced.
 */
#include "TrovaAutoSceneEditing.h"

#include "TrovaAutoBackgroundRelease.h"
#include "TrovaAutoEditHostCalls.h"
#include "TrovaAutoEditorHostCalls.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoSignalCards.h"
#include "TrovaAutoSlicedRelease.h"

#include <utility>

using namespace TrovaAutoHostProtocol;

namespace {

// Told without reading the lists through: a list is the same only as long
// as it shares its storage. Each answer makes its lists anew, so a new
// preview (a map per object read, hundreds of thousands of them) is news
// at once, and a summary of the same words and empty lists is not.
bool sameSummary(const QVariant &a, const QVariant &b)
{
    // The type is part of the comparison: the same number held as int on one side and as a 64-bit
    // integer on the other counts as different.
    if (a.userType() != b.userType())
        return false;
    if (a.userType() == QMetaType::QVariantList) {
        const QVariantList listA = a.toList();
        const QVariantList listB = b.toList();
        // Two empty lists are the same whatever their storage; otherwise each reset, which builds
        // new empty lists, would be announced.
        return listA.isSharedWith(listB) || (listA.isEmpty() && listB.isEmpty());
    }
    if (a.userType() != QMetaType::QVariantMap)
        return a == b;
    const QVariantMap mapA = a.toMap();
    const QVariantMap mapB = b.toMap();
    if (mapA.isSharedWith(mapB))
        return true;
    // The loop below checks only the first iterator against its end, so equal sizes are what keeps
    // the second one in range.
    if (mapA.size() != mapB.size())
        return false;
    // QMap iterates in key order, so equal key sets line up position by position. Nested maps are
    // handled by the recursion.
    for (auto i = mapA.cbegin(), j = mapB.cbegin(); i != mapA.cend(); ++i, ++j) {
        if (i.key() != j.key() || !sameSummary(i.value(), j.value()))
            return false;
    }
    return true;
}

} // namespace

// Fills the summaries so that the getters give complete maps from the start. The signals emitted
// here reach nobody, as nothing can be connected yet. The model parameters stay empty until they
// are taken.
TrovaAutoSceneEditing::TrovaAutoSceneEditing()
{
    resetSignalPlanSummary();
    resetSceneValidationSummary(QString());
    resetTrajectoryImportSummary();
    resetBasicPropertiesData();
}

int TrovaAutoSceneEditing::simulationAccuracy() const
{
    return TrovaAutoEditorHostCalls::simulationAccuracyOf(mEditorData);
}

void TrovaAutoSceneEditing::takeScene(const TrovaAutoSceneSlice &scene)
{
    // The route lists before may be an import's last copies.
    TrovaAutoSceneSlice before = std::exchange(mScene, scene);
    // The new slice is already in place when the old lists are handed over. What else the old
    // slice holds is freed at the end of this method.
    TrovaAutoSlicedRelease::release(std::move(before.scriptRouteItems));
    TrovaAutoSlicedRelease::release(std::move(before.standaloneRouteItems));
}

void TrovaAutoSceneEditing::takeEditorData(const QVariantMap &editorData)
{
    // Compares by value, so a snapshot that repeats the same data does not make the panels
    // refresh.
    if (editorData == mEditorData)
        return;
    mEditorData = editorData;
    emit editorDataChanged();
}

void TrovaAutoSceneEditing::resetSceneValidationSummary(const QString &reason)
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("valid"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("message"), reason.isEmpty() ? QStringLiteral("尚未执行场景核验。")
                                                     : QStringLiteral("场景核验结果已清空：%1").arg(reason)},
        {QStringLiteral("issues"), QVariantList()},
        {QStringLiteral("errorCount"), 0},
        {QStringLiteral("warningCount"), 0},
    };
    // Resetting twice for the same reason is announced once; another reason alters the message and
    // is announced again.
    if (summary == mSceneValidationSummary)
        return;
    mSceneValidationSummary = summary;
    emit sceneValidationSummaryChanged();
}

void TrovaAutoSceneEditing::resetSignalPlanSummary()
{
    // Built through withCards() like the summaries in setSignalPlanSummary(), so that the two can
    // be compared with each other.
    const QVariantMap summary = TrovaAutoSignalCards::withCards({
        {QStringLiteral("loaded"), false},
        {QStringLiteral("available"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("message"), QStringLiteral("等待路网加载后自动读取真实信控方案。")},
        {QStringLiteral("controllerCount"), 0},
        {QStringLiteral("planCount"), 0},
        {QStringLiteral("phaseCount"), 0},
        {QStringLiteral("colorIntervalCount"), 0},
        {QStringLiteral("lampCount"), 0},
        {QStringLiteral("controllers"), QVariantList()},
        {QStringLiteral("plans"), QVariantList()},
        {QStringLiteral("phases"), QVariantList()},
        {QStringLiteral("lamps"), QVariantList()},
    });
    // The next valid snapshot asks the host for the plan once more.
    mSignalPlanRequested = false;
    // The request flag is cleared before this return, so even a reset that leaves the summary as
    // it was allows a new request. Unlike setSignalPlanSummary(), a reset does not emit
    // signalPlanSummaryTaken.
    if (summary == mSignalPlanSummary)
        return;
    mSignalPlanSummary = summary;
    emit signalPlanSummaryChanged();
}

void TrovaAutoSceneEditing::resetTrajectoryImportSummary()
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("backendBound"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("participantKind"), QString()},
        {QStringLiteral("participantTitle"), QStringLiteral("尚未选择参与者类型")},
        {QStringLiteral("title"), QStringLiteral("尚未导入外部轨迹")},
        {QStringLiteral("message"), QStringLiteral("选择 CSV 文件并完成字段映射与对齐设置后，可确认导入当前场景。")},
        {QStringLiteral("source"), QStringLiteral("尚未选择外部轨迹文件。")},
        {QStringLiteral("acceptedFormats"), QVariantList()},
        {QStringLiteral("expectedColumns"), QVariantList()},
        {QStringLiteral("snapshotAvailable"), false},
        {QStringLiteral("backgroundRouteCount"), 0},
        {QStringLiteral("scriptRouteCount"), 0},
    };
    // Goes through the setter so that a large preview being replaced is released there.
    setParticipantTrajectoryImportSummary(summary);
}

void TrovaAutoSceneEditing::resetBasicPropertiesData()
{
    takeEditorData(TrovaAutoEditorHostCalls::emptyEditorData());
}

// Asking also claims the request: the first call returns true, and further calls return false
// until resetSignalPlanSummary() clears both the flag and "loaded". The caller that gets true is
// the one that has to send the read.
bool TrovaAutoSceneEditing::takeSignalPlanRequest()
{
    if (mSignalPlanSummary.value(QStringLiteral("loaded")).toBool() || mSignalPlanRequested)
        return false;
    mSignalPlanRequested = true;
    return true;
}

// Reached the host, so loaded whatever the answer: a failing read is not
// asked again at every snapshot.
void TrovaAutoSceneEditing::takeSignalPlanRead(const TrovaAutoEditAnswer &read)
{
    // Starts from the data and then overwrites the four status keys, so the outcome of the answer
    // wins over entries of the same name in the data.
    QVariantMap summary = read.data;
    summary.insert(QStringLiteral("loaded"), true);
    summary.insert(QStringLiteral("available"), read.answer.success);
    summary.insert(QStringLiteral("message"), read.answer.message);
    summary.insert(QStringLiteral("level"), read.answer.levelOrDefault());
    // A list the answer lacks is added empty, so readers find all four keys also after a failed
    // read; a list that came is kept.
    for (const char *list : {SignalPlan::Plans, SignalPlan::Phases, SignalPlan::Controllers, SignalPlan::Lamps}) {
        if (!summary.contains(QLatin1String(list)))
            summary.insert(QLatin1String(list), QVariantList());
    }
    setSignalPlanSummary(summary);
}

// The summary is stored before either signal goes out, so a listener to signalPlanSummaryTaken
// already reads the new one. That signal also follows an unchanged summary because a listener may
// be waiting for the next read and not for a difference.
void TrovaAutoSceneEditing::setSignalPlanSummary(const QVariantMap &read)
{
    const QVariantMap summary = TrovaAutoSignalCards::withCards(read);
    if (summary != mSignalPlanSummary) {
        mSignalPlanSummary = summary;
        emit signalPlanSummaryChanged();
    }
    emit signalPlanSummaryTaken();
}

void TrovaAutoSceneEditing::setParticipantTrajectoryImportSummary(const QVariantMap &summary)
{
    // The light comparison avoids walking through a preview's objects; its price is that equal
    // lists built separately are announced as new.
    if (sameSummary(summary, mParticipantTrajectoryImportSummary))
        return;
    // A preview's summary holds a map per object read: the pool frees them.
    QVariant replaced = mParticipantTrajectoryImportSummary;
    // The copy made above still holds the old summary, so this assignment does not free its many
    // maps here.
    mParticipantTrajectoryImportSummary = summary;
    TrovaAutoBackgroundRelease::release(std::move(replaced));
    emit participantTrajectoryImportSummaryChanged();
}

// Not compared with the held value: each call is announced, also for the same configuration.
void TrovaAutoSceneEditing::takeModelParameterConfig(const QVariantMap &config)
{
    mModelParameterConfig = config;
    emit modelParameterConfigChanged();
}

// Leaves empty maps and not the default summaries of the reset methods, so keys such as
// "available" are absent afterwards.
void TrovaAutoSceneEditing::clear()
{
    mScene = TrovaAutoSceneSlice();
    mEditorData.clear();
    mModelParameterConfig.clear();
    mSignalPlanSummary.clear();
    mSceneValidationSummary.clear();
    mParticipantTrajectoryImportSummary.clear();
}
