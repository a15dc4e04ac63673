/*
 * Decides which routes reach the native canvas and how they look there. The draft and scene
 * setters store their choice and call applyWorkspaceSnapshot, which takes the route lists into
 * mRouteFilter and walks them index by index, sorting them into scene routes and draft-bound
 * routes; a closing step hands both lists to the host. Highlighting and hiding take a shorter
 * path: they change the highlighted id and the hidden set, push both to the host and emit a
 * signal, without a new walk. Trigger marks are written into the stored items themselves, so a
 * change of them needs a fresh walk.
 */
#include "TrovaAutoCanvasController.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoSlicedRelease.h"

#include <algorithm>
#include <utility>

// Which routes the canvas draws: those of the selected scene or of the open
// continuous scene draft, plus the routes bound to the draft; one
// highlighted route, a set of hidden ones, and the trigger marks.

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace SceneLibraryItem = TrovaAutoHostProtocol::SceneLibraryItem;
using TrovaAutoProtocolKeys::key;

namespace {

// A "scene:" key must go on with a positive decimal id, as in "scene:12"; a "continuous:" key is
// compared whole, prefix included, with the ids in the scene library.
const QLatin1String ScenePrefix("scene:");
const QLatin1String ContinuousPrefix("continuous:");

void addVisibleFragments(const QVariantList &segments, QSet<qlonglong> &visible)
{
    for (const QVariant &segment : segments) {
        const qlonglong fragmentId = segment.toMap().value(key(SceneLibraryItem::FragmentSceneId)).toLongLong();
        // A segment without an id reads as 0. Letting 0 in would make script routes that have no
        // scene id match as well, since they read as 0 too.
        if (fragmentId > 0)
            visible.insert(fragmentId);
    }
}

// Writes the three trigger values into every item of the route whose values
// differ; true when one changed.
bool markTrigger(QVariantList &items, qlonglong routingId, bool triggered, int scriptType, qlonglong executiveRoutingId)
{
    bool changed = false;
    for (QVariant &value : items) {
        QVariantMap item = value.toMap();
        if (TrovaAutoCanvasController::routeIdOf(item) != routingId)
            continue;
        // Missing entries read as false and 0, so clearing the trigger of an item that never had
        // one counts as no change and leaves the item as it is.
        if (item.value(QStringLiteral("hasTrigger")).toBool() == triggered
            && item.value(QStringLiteral("scriptType")).toInt() == scriptType
            && item.value(QStringLiteral("executiveRoutingId")).toLongLong() == executiveRoutingId)
            continue;
        item.insert(QStringLiteral("hasTrigger"), triggered);
        item.insert(QStringLiteral("scriptType"), scriptType);
        item.insert(QStringLiteral("executiveRoutingId"), executiveRoutingId);
        // item is a copy of the map inside the variant; without this assignment the three inserts
        // would be lost.
        value = item;
        changed = true;
    }
    return changed;
}

} // namespace

// The first key present decides, even when its value is 0 or no number; the later keys are not
// tried then. With none of the three the id is 0, which the display methods take as "no route".
qlonglong TrovaAutoCanvasController::routeIdOf(const QVariantMap &item)
{
    for (const char *idKey : {RouteItem::RoutingId, RouteItem::RawId, RouteItem::PathId}) {
        if (item.contains(key(idKey)))
            return item.value(key(idKey)).toLongLong();
    }
    return 0;
}

QVariantList TrovaAutoCanvasController::hiddenRouteIds() const
{
    QVariantList ids;
    for (qlonglong id : mHiddenRouteIds)
        ids << id;
    return ids;
}

void TrovaAutoCanvasController::setSceneDraft(const QVariantMap &sceneDraftData)
{
    const bool continuousDraft =
        sceneDraftData.value(key(SceneDraft::Active)).toBool()
        && sceneDraftData.value(key(SceneDraft::DraftType)).toString() == QLatin1String("continuous");
    // An inactive draft or one of another type becomes an empty map. Going from one such draft to
    // another therefore compares equal and starts no walk.
    const QVariantMap draft = continuousDraft ? sceneDraftData : QVariantMap();
    if (draft == mSceneDraft)
        return;
    mSceneDraft = draft;
    applyWorkspaceSnapshot();
}

// A malformed key is refused; the canvas then drops the scene it showed
// too, since the workspace has moved away from it.
void TrovaAutoCanvasController::setSelectedSceneFilter(const QString &sceneKey)
{
    if (sceneKey == mSelectedSceneKey)
        return;
    if (!sceneKey.isEmpty() && !sceneKey.startsWith(ScenePrefix) && !sceneKey.startsWith(ContinuousPrefix)) {
        qWarning("TROVA DUDA rejected invalid selected scene key: %s", qUtf8Printable(sceneKey));
        // The call with an empty key ends at once or passes both checks, so this recursion goes
        // one level deep.
        setSelectedSceneFilter(QString());
        return;
    }
    if (sceneKey.startsWith(ScenePrefix)) {
        const QString rest = sceneKey.mid(ScenePrefix.size());
        bool isNumber = false;
        const qlonglong sceneId = rest.toLongLong(&isNumber, 10);
        // toLongLong alone would take a sign, so "scene:+5" is caught by the digit test. That test
        // in turn passes an empty rest, as in "scene:", which isNumber catches.
        const bool decimal = std::all_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); });
        if (!isNumber || !decimal || sceneId <= 0) {
            qWarning("TROVA DUDA rejected invalid fragment scene key: %s", qUtf8Printable(sceneKey));
            setSelectedSceneFilter(QString());
            return;
        }
    }
    mSelectedSceneKey = sceneKey;
    // The highlight belongs to the scene being left, so it is cleared before the routes change.
    selectRouteForDisplay(0);
    // Set before the walk starts, because the walk's closing step takes this key to log the change
    // together with the number of routes.
    mFilterChangeToLog = sceneKey;
    applyWorkspaceSnapshot();
}

// An open draft takes precedence over the selected scene. Returns the number of routes shown when
// the walk's start reports true, otherwise -1, as the count in mShownRouteCount may still be that
// of the previous walk.
int TrovaAutoCanvasController::applyWorkspaceSnapshot()
{
    dropRouteFilter();
    RouteFilter &filter = mRouteFilter;
    if (!mSceneDraft.isEmpty()) {
        filter.sceneRoutes = mSceneDraft.value(key(SceneDraft::ConnectionRouteItems)).toList();
        addVisibleFragments(mSceneDraft.value(key(SceneDraft::Segments)).toList(), filter.visibleFragments);
    } else if (mSelectedSceneKey.startsWith(ScenePrefix)) {
        const qlonglong sceneId = mSelectedSceneKey.mid(ScenePrefix.size()).toLongLong();
        if (sceneId > 0)
            filter.visibleFragments.insert(sceneId);
    } else if (mSelectedSceneKey.startsWith(ContinuousPrefix)) {
        // Without a matching library item no fragment is visible and no connection route is added;
        // draft-bound routes and network obstacles are still drawn.
        for (const QVariant &value : qAsConst(mContinuousSceneItems)) {
            const QVariantMap scene = value.toMap();
            if (scene.value(key(SceneLibraryItem::Id)).toString() != mSelectedSceneKey)
                continue;
            filter.sceneRoutes = scene.value(key(SceneLibraryItem::ConnectionRouteItems)).toList();
            addVisibleFragments(scene.value(key(SceneLibraryItem::Segments)).toList(), filter.visibleFragments);
            break;
        }
    }
    // The lists as they are now: a later change of them starts again.
    filter.script = mScriptRouteItems;
    filter.standalone = mStandaloneRouteItems;
    const QString sceneIdKey = key(RouteItem::SceneId);
    const int scriptCount = filter.script.size();
    // While every standalone route so far is draft-bound (an import's),
    // none is copied: such a list goes on shared, and the canvas sees at
    // once that an unchanged list is the one it has.
    const auto sort = [=, &filter](int index) {
        if (index < scriptCount) {
            const QVariant &value = filter.script.at(index);
            if (filter.visibleFragments.contains(value.toMap().value(sceneIdKey).toLongLong()))
                filter.sceneRoutes << value;
            return;
        }
        // An import lists hundreds of thousands of routes: each is read in
        // one pass.
        static thread_local TrovaAutoProtocolKeys::MapReader<RouteItem::ParticipantKind, RouteItem::Scope,
                                                             RouteItem::FragmentSceneId, RouteItem::BindingState>
            fields;
        const int i = index - scriptCount;
        const QVariant &value = filter.standalone.at(i);
        fields.read(value);
        // A network obstacle is drawn with whatever scene is shown, other obstacles only while
        // their fragment is visible. A route that is neither an obstacle nor draft-bound is left
        // out.
        if (fields.value<RouteItem::ParticipantKind>().toString() == QLatin1String("obstacle")) {
            if (fields.value<RouteItem::Scope>().toString() == QLatin1String("network")
                || filter.visibleFragments.contains(fields.value<RouteItem::FragmentSceneId>().toLongLong()))
                filter.sceneRoutes << value;
        } else if (fields.value<RouteItem::BindingState>().toString() == QLatin1String("draft")) {
            if (filter.allDraftUpTo == i)
                ++filter.allDraftUpTo;
            else
                filter.draftBoundRoutes << value;
            return;
        }
        // The first route that is not draft-bound ends the shared run. With draft, draft,
        // obstacle, draft the count reaches 2, the obstacle at 2 copies the first two and sets -1,
        // and the last route is appended singly, which gives three draft-bound routes.
        if (filter.allDraftUpTo == i) {
            filter.draftBoundRoutes = filter.standalone.mid(0, i);
            filter.allDraftUpTo = -1;
        }
    };
    const auto push = [this](bool) {
        RouteFilter &done = mRouteFilter;
        // The run reached the end, so the whole list is draft-bound and is passed on shared. After
        // a break the count is -1 and can't equal a size.
        if (done.allDraftUpTo == done.standalone.size())
            done.draftBoundRoutes = done.standalone;
        if (mNativeHost)
            mNativeHost->setRouteOverlayItems(done.sceneRoutes, done.draftBoundRoutes);
        // Counted before the next line empties the filter, because done refers to that same
        // member.
        const int shown = done.sceneRoutes.size() + done.draftBoundRoutes.size();
        mRouteFilter = RouteFilter();
        mShownRouteCount = shown;
        // Taking the key out makes the log appear once per scene change. If a newer walk replaces
        // this one before it closes, the key stays for the newer one.
        if (const std::optional<QString> scene = std::exchange(mFilterChangeToLog, std::nullopt)) {
            qInfo("TROVA DUDA canvas route filter changed: scene=%s visibleRoutes=%d", qUtf8Printable(*scene), shown);
            TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("canvas.route-filter"),
                                 QStringLiteral("scene=%1 visibleRoutes=%2").arg(*scene).arg(shown));
        }
    };
    return mRouteFilterWalk.start(scriptCount + filter.standalone.size(), sort, push) ? mShownRouteCount : -1;
}

// A walk under way may hold the last copies of an import's lists: they are
// freed over later turns.
void TrovaAutoCanvasController::dropRouteFilter()
{
    RouteFilter dropped = std::exchange(mRouteFilter, RouteFilter());
    for (QVariantList *list : {&dropped.sceneRoutes, &dropped.draftBoundRoutes, &dropped.standalone, &dropped.script})
        TrovaAutoSlicedRelease::release(std::move(*list));
}

void TrovaAutoCanvasController::pushRouteDisplayState()
{
    if (mNativeHost)
        mNativeHost->setRouteDisplayState(mHighlightedRouteId, mHiddenRouteIds);
}

void TrovaAutoCanvasController::routeDisplayStateChanged()
{
    pushRouteDisplayState();
    emit routeDisplayChanged();
}

// A hidden route is never the highlighted one.
void TrovaAutoCanvasController::hideRoute(qlonglong routingId)
{
    // Only changes the state; the callers follow with routeDisplayStateChanged so that the host
    // and listeners learn of it.
    mHiddenRouteIds.insert(routingId);
    if (routingId == mHighlightedRouteId)
        mHighlightedRouteId = 0;
}

// An id of 0 clears the highlight. A hidden route is refused, so a caller that wants it
// highlighted has to show it first.
void TrovaAutoCanvasController::selectRouteForDisplay(qlonglong routingId)
{
    if (routingId < 0 || routeHidden(routingId) || routingId == mHighlightedRouteId)
        return;
    mHighlightedRouteId = routingId;
    routeDisplayStateChanged();
}

void TrovaAutoCanvasController::setRouteDisplayVisible(qlonglong routingId, bool visible)
{
    if (routingId <= 0)
        return;
    if (visible) {
        // remove reports whether the route was hidden; showing a visible route ends here without a
        // push or a signal.
        if (!mHiddenRouteIds.remove(routingId))
            return;
    } else {
        if (routeHidden(routingId))
            return;
        hideRoute(routingId);
    }
    routeDisplayStateChanged();
    qInfo("TROVA DUDA route display set: %lld visible=%s", routingId, TrovaAutoLogFlag::word(visible));
}

void TrovaAutoCanvasController::toggleRouteVisible(qlonglong routingId)
{
    if (routingId <= 0)
        return;
    // The result of remove is also the new state: true means the route was hidden and is now
    // shown, false that it was visible and gets hidden.
    const bool shown = mHiddenRouteIds.remove(routingId);
    if (!shown)
        hideRoute(routingId);
    routeDisplayStateChanged();
    qInfo("TROVA DUDA route display visibility changed: %lld visible=%s", routingId, TrovaAutoLogFlag::word(shown));
}

void TrovaAutoCanvasController::locateRouteForDisplay(qlonglong routingId)
{
    if (routingId <= 0 || routeHidden(routingId))
        return;
    selectRouteForDisplay(routingId);
    // Asked even when the route was highlighted already, so locating the same route twice works.
    if (mNativeHost)
        mNativeHost->locateRoute(routingId);
}

void TrovaAutoCanvasController::setRouteTriggerDisplay(qlonglong routingId, bool triggered, int scriptType,
                                                       qlonglong executiveRoutingId)
{
    // Type and executive id are zeroed when there is no trigger, so "not triggered" has one form:
    // a call with false and type 3 stores 0 and changes nothing on an unmarked route.
    const int shownType = triggered ? scriptType : 0;
    const qlonglong shownExecutive = triggered ? executiveRoutingId : 0;
    const bool scriptChanged = markTrigger(mScriptRouteItems, routingId, triggered, shownType, shownExecutive);
    // Both lists are marked in statements of their own; joined by || the second call would be
    // skipped whenever the first had changed something.
    const bool standaloneChanged = markTrigger(mStandaloneRouteItems, routingId, triggered, shownType, shownExecutive);
    if (!scriptChanged && !standaloneChanged)
        return;
    applyWorkspaceSnapshot();
    qInfo("TROVA DUDA route trigger display set: %lld triggered=%s scriptType=%d executiveRoutingId=%lld", routingId,
          TrovaAutoLogFlag::word(triggered), shownType, shownExecutive);
}
