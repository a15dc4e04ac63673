/*
 * Edits the segments of a continuous scene as a whole list: each operation fetches the current
 * scene, changes a copy of its list and sends the complete result as a draft update. Nothing is
 * kept here between calls. Once a first edit has opened the draft, later edits start from that
 * draft and so build on one another. Refusals put a message before the user and return false.
 */
#include "TrovaAutoContinuousSegments.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneLibrary.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoHostProtocol;
using namespace TrovaAutoMessageWords;
using TrovaAutoProtocolKeys::key;

namespace {

QVariantList segmentsOf(const QVariantMap &scene)
{
    return scene.value(key(SceneLibraryItem::Segments)).toList();
}

} // namespace

TrovaAutoContinuousSegments::TrovaAutoContinuousSegments(const TrovaAutoWorkspaceContext &context,
                                                         TrovaAutoWorkspaceMessages &messages,
                                                         TrovaAutoSceneDrafts &drafts,
                                                         const TrovaAutoSceneLibrary &library)
    : mContext(context)
    , mMessages(messages)
    , mDrafts(drafts)
    , mLibrary(library)
{
}

QVariantMap TrovaAutoContinuousSegments::continuousScene() const
{
    // The draft comes before the library row, which would lack edits not yet committed.
    if (mContext.continuousDraftActive())
        return mContext.sceneDraft();
    const QString selected = mContext.selectedSceneId();
    if (!selected.startsWith(QLatin1String(SceneLibraryWord::ContinuousPrefix)))
        return {};
    for (const QVariant &row : mLibrary.library().continuousSceneItems) {
        const QVariantMap scene = row.toMap();
        if (scene.value(key(SceneLibraryItem::Id)).toString() == selected)
            return scene;
    }
    return {};
}

// Returns false on every call, so a caller can report and leave in one statement.
bool TrovaAutoContinuousSegments::refuse(const QString &message, const QString &level)
{
    mMessages.setUserMessage(message, level);
    return false;
}

bool TrovaAutoContinuousSegments::send(const QVariantList &segments)
{
    return mDrafts.updateSceneDraft({{key(SceneLibraryItem::Segments), segments}});
}

bool TrovaAutoContinuousSegments::addContinuousDraftSegment(qlonglong fragmentSceneId)
{
    const QVariantMap scene = continuousScene();
    if (scene.isEmpty() || fragmentSceneId <= 0)
        return refuse(QStringLiteral("当前没有可编辑的连续场景或片段标识无效。"), Warning);
    for (const QVariant &value : mLibrary.library().fragmentRevisionItems) {
        const QVariantMap row = value.toMap();
        // The first row with this scene id supplies the revision and name stored in the segment.
        if (row.value(key(SceneLibraryItem::SceneId)).toLongLong() != fragmentSceneId)
            continue;
        const QVariantList routes = row.value(key(SceneLibraryItem::ExecutiveRoutingItems)).toList();
        QVariantList segments = segmentsOf(scene);
        // A route is filled in only when the fragment offers exactly one. With none or several the
        // id is 0, and a route can be set later through updateContinuousDraftSegment.
        segments << QVariantMap{
            {key(SceneLibraryItem::FragmentSceneId), fragmentSceneId},
            {key(SceneLibraryItem::FragmentRevision), row.value(key(SceneLibraryItem::Revision))},
            {key(SceneLibraryItem::FragmentName), row.value(key(SceneLibraryItem::Name))},
            {key(SceneLibraryItem::ExecutiveRoutingId),
             routes.size() == 1 ? routes.first().toMap().value(key(SceneLibraryItem::ChoiceValue)).toLongLong()
                                : qlonglong(0)},
        };
        return send(segments);
    }
    return refuse(QStringLiteral("待加入的片段式场景不存在。"), Error);
}

bool TrovaAutoContinuousSegments::removeContinuousDraftSegment(int index)
{
    const QVariantMap scene = continuousScene();
    QVariantList segments = segmentsOf(scene);
    // The upper bound also refuses any index on a scene without segments.
    if (scene.isEmpty() || index < 0 || index >= segments.size())
        return refuse(QStringLiteral("待删除连续场景片段序号无效。"), Warning);
    segments.removeAt(index);
    return send(segments);
}

bool TrovaAutoContinuousSegments::moveContinuousDraftSegment(int index, int targetIndex)
{
    const QVariantMap scene = continuousScene();
    QVariantList segments = segmentsOf(scene);
    const int n = segments.size();
    if (scene.isEmpty() || index < 0 || index >= n || targetIndex < 0 || targetIndex >= n)
        return refuse(QStringLiteral("连续场景片段移动序号无效。"), Warning);
    // The segment is taken out first, so the target counts in the shortened list and is the
    // segment's final position. Moving 0 to 2 in A B C leaves B C, then inserts A at 2: B C A.
    segments.insert(targetIndex, segments.takeAt(index));
    return send(segments);
}

bool TrovaAutoContinuousSegments::updateContinuousDraftSegment(int index, const QVariantMap &payload)
{
    const QVariantMap scene = continuousScene();
    QVariantList segments = segmentsOf(scene);
    if (scene.isEmpty() || index < 0 || index >= segments.size())
        return refuse(QStringLiteral("待更新连续场景片段序号无效。"), Warning);
    QVariantMap segment = segments[index].toMap();
    // Only these three values can be changed, and only those present in the payload; other payload
    // keys are ignored and the rest of the segment, such as its stored name, stays as it was.
    for (const char *name : {SceneLibraryItem::FragmentSceneId, SceneLibraryItem::FragmentRevision,
                             SceneLibraryItem::ExecutiveRoutingId}) {
        if (payload.contains(key(name)))
            segment.insert(key(name), payload.value(key(name)));
    }
    segments[index] = segment;
    return send(segments);
}
