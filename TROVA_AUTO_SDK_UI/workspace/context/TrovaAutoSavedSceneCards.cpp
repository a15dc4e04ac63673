/*
 * Keeps an index of card places by kind for the selected scene, so that a tab can count its cards
 * and fetch one without copying the lists. take() finds the scene's entry and starts a walk that
 * reads the script routes and then the participants into mMaking. At its end indexed() adds the
 * pedestrian paths, sorts that tab and moves the result to mShown. The reading methods use mShown
 * alone, so a half-made index is never seen. A card holds only a place in a list, which is why an
 * index keeps the lists it was made from.
 */
#include "TrovaAutoSavedSceneCards.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>
#include <utility>

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RouteWord = TrovaAutoHostProtocol::RouteWord;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace SceneLibraryItem = TrovaAutoHostProtocol::SceneLibraryItem;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::MapIn;
using TrovaAutoProtocolKeys::MapReader;

namespace {

// As the page reads a text field: missing, null and empty give the default.
QString textOr(const QVariantMap &map, const QString &name, const QString &fallback)
{
    const QString text = map.value(name).toString();
    return text.isEmpty() ? fallback : text;
}

} // namespace

TrovaAutoSavedSceneCards::TrovaAutoSavedSceneCards(std::function<void()> indexed)
    : mIndexed(std::move(indexed))
{
}

void TrovaAutoSavedSceneCards::take(const QVariantList &scriptRoutes, const QVariantList &fragmentScenes,
                                    const QString &selectedSceneId)
{
    // While a walk runs, the lists taken last are in mMaking, not yet in mShown. isSharedWith()
    // compares the storage and not the elements, so the check is cheap for huge lists; an equal
    // list in other storage is indexed again.
    const Index &latest = mWalk.running() ? mMaking : mShown;
    if (scriptRoutes.isSharedWith(latest.scriptRoutes) && fragmentScenes.isSharedWith(mFragmentScenes)
        && selectedSceneId == latest.selectedSceneId)
        return;
    mFragmentScenes = fragmentScenes;
    // Another scene's cards are not shown while this one's are made.
    if (selectedSceneId != mShown.selectedSceneId) {
        // The new key is kept in the emptied index, so further lists for the same scene leave the
        // shown cards in place until their own index is ready.
        mShown = Index();
        mShown.selectedSceneId = selectedSceneId;
        mOutline.reset();
    }
    mMaking = Index();
    mMaking.selectedSceneId = selectedSceneId;
    mMaking.sceneId = TrovaAutoProtocolKeys::fragmentSceneId(selectedSceneId);
    mMaking.scriptRoutes = scriptRoutes;
    const qint64 sceneId = mMaking.sceneId;
    for (const QVariant &entry : fragmentScenes) {
        const MapIn scene(entry);
        // The trigger cards match a scene by its key too.
        if (scene->value(key<SceneLibraryItem::Id>()).toString() == selectedSceneId
            || (sceneId > 0 && scene->value(key<SceneLibraryItem::RawId>()).toLongLong() == sceneId)) {
            mMaking.scene = *scene;
            break;
        }
    }
    mMaking.participants = mMaking.scene.value(key<SceneDraft::Participants>()).toList();
    mMaking.pedestrians = mMaking.scene.value(key<SceneDraft::Pedestrians>()).toList();
    // One walk over the script routes, then the participants: each is
    // read once.
    const int routes = sceneId > 0 ? scriptRoutes.size() : 0;
    // Without a fragment scene there are no steps, so no cards are made. Otherwise the step number
    // runs on from the routes into the participants: with 3 routes and 2 participants, step 2
    // reads the last route and step 3 participant 0.
    mWalk.start(
        routes + (sceneId > 0 ? mMaking.participants.size() : 0),
        [this, routes](int i) { i < routes ? indexScriptRoute(i) : indexParticipant(i - routes); },
        [this](bool later) { indexed(later); });
}

// Files one script route under its ids, and as an ego card when it is an executive route of the
// selected scene. A route that names no participant kind counts as ego there.
void TrovaAutoSavedSceneCards::indexScriptRoute(int i)
{
    const QVariant &value = mMaking.scriptRoutes.at(i);
    const MapIn route(value);
    const QVariant routingId = route->value(key<RouteItem::RoutingId>());
    // The first route of an id keeps its place; a later duplicate is passed over. A route without
    // a routing id is left out here, or it would be found under 0.
    if (routingId.isValid() && !mMaking.routeById.contains(routingId.toLongLong()))
        mMaking.routeById.insert(routingId.toLongLong(), i);
    const QString binding = route->value(key<RouteItem::BindingState>()).toString();
    const QVariant rawId = route->value(key<RouteItem::RawId>());
    if (rawId.isValid() && binding == QLatin1String(RouteWord::Draft)
        && !mMaking.draftRouteByRawId.contains(rawId.toLongLong()))
        mMaking.draftRouteByRawId.insert(rawId.toLongLong(), i);
    // Most routes are no scene's executive: their role is read first.
    if (route->value(key<RouteItem::RouteRole>()).toString() == QLatin1String(RouteWord::Executive)
        && route->value(key<RouteItem::SceneId>()).toLongLong() == mMaking.sceneId
        && textOr(*route, key<RouteItem::ParticipantKind>(), QStringLiteral("ego")) == QLatin1String("ego"))
        mMaking.cards[QStringLiteral("ego")].append({false, i, routingId.toLongLong()});
}

void TrovaAutoSavedSceneCards::indexParticipant(int i)
{
    static thread_local MapReader<RouteItem::ParticipantKind, RouteItem::RoutingId, RouteItem::ScriptType> fields;
    const QVariant &value = mMaking.participants.at(i);
    fields.read(value);
    // The kind is used as the tab's name as it stands, and its list is made with the first
    // participant of that kind. The card's index is the place among the participants, not the step
    // of the walk.
    mMaking.cards[fields.value<RouteItem::ParticipantKind>().toString()].append(
        {false, i, fields.value<RouteItem::RoutingId>().toLongLong()});
    // Compared as a number, so 4, 4.0 and the text "4" all match and 4.5 is not rounded to a
    // match. A missing type converts to 0 and is no trigger.
    if (fields.value<RouteItem::ScriptType>().toDouble() == TriggerScriptType)
        mMaking.triggers.append(value);
}

void TrovaAutoSavedSceneCards::indexed(bool later)
{
    if (mMaking.sceneId > 0) {
        QVector<Card> &pedestrians = mMaking.cards[QStringLiteral("pedestrian")];
        for (int i = 0; i < mMaking.pedestrians.size(); ++i)
            pedestrians.append(
                {true, i, MapIn(mMaking.pedestrians.at(i))->value(key<RouteItem::PathId>()).toLongLong()});
        // Routes and paths in order of creation: a route by its routing id,
        // a path by its id.
        const auto created = [](const Card &card) {
            // Negative routing ids all count as 0 and come before the positive ones. Routes 7, -1
            // and -3 with path 5 give -1, -3, 5, 7: the stable sort keeps equal ones in the order
            // they were appended, routes before paths.
            return card.pedestrianPath ? card.id : std::max<qint64>(card.id, 0);
        };
        std::stable_sort(pedestrians.begin(), pedestrians.end(),
                         [&created](const Card &a, const Card &b) { return created(a) < created(b); });
    }
    // The finished index has to be in place, and the outline of the former one dropped, before the
    // callback runs, since its receiver may read the cards at once. The exchange also leaves
    // mMaking empty, so it holds no lists between walks.
    mShown = std::exchange(mMaking, Index());
    mOutline.reset();
    if (later && mIndexed)
        mIndexed();
}

const QVector<TrovaAutoSavedSceneCards::Card> &TrovaAutoSavedSceneCards::cardsOf(const QString &kind) const
{
    // A reference is returned, so the empty list must outlive the call. constFind() adds no entry
    // for a kind that has no cards.
    static const QVector<Card> none;
    const auto found = mShown.cards.constFind(kind);
    return found == mShown.cards.constEnd() ? none : *found;
}

int TrovaAutoSavedSceneCards::count(const QString &kind) const
{
    return cardsOf(kind).size();
}

QVariant TrovaAutoSavedSceneCards::routeOf(qint64 routingId) const
{
    // The id is tried as a routing id first, and only then as the raw id of a route in the draft
    // binding state. When neither is known the result is an invalid variant, and at() leaves
    // "route" out.
    auto found = mShown.routeById.constFind(routingId);
    if (found != mShown.routeById.constEnd())
        return mShown.scriptRoutes.at(*found);
    found = mShown.draftRouteByRawId.constFind(routingId);
    return found != mShown.draftRouteByRawId.constEnd() ? mShown.scriptRoutes.at(*found) : QVariant();
}

QVariantMap TrovaAutoSavedSceneCards::at(const QString &kind, int index) const
{
    const QVector<Card> &cards = cardsOf(kind);
    if (index < 0 || index >= cards.size())
        return {};
    const Card &card = cards.at(index);
    // Tested before the kind, because the pedestrian tab mixes routes and paths and their indexes
    // point into different lists.
    if (card.pedestrianPath)
        return cardMap(mShown.pedestrians.at(card.index), true);
    if (kind == QLatin1String("ego"))
        return cardMap(mShown.scriptRoutes.at(card.index), false);
    QVariantMap item = cardMap(mShown.participants.at(card.index), false);
    const QVariant route = routeOf(card.id);
    if (route.isValid())
        item.insert(QStringLiteral("route"), route);
    return item;
}

int TrovaAutoSavedSceneCards::indexOf(const QString &kind, qint64 cardId) const
{
    return indexOfCard(cardsOf(kind), cardId);
}

// Apart from the cards: the element panel asks for the triggers alone.
QVariantMap TrovaAutoSavedSceneCards::outline() const
{
    // The optional tells an outline not yet made from one made empty, so a selection without a
    // scene entry is not worked out again at each call.
    if (!mOutline) {
        mOutline.emplace();
        if (!mShown.scene.isEmpty()) {
            *mOutline = mShown.scene;
            // Replaces the participants in the copy only; the scene in mShown keeps its full list.
            mOutline->insert(key<SceneDraft::Participants>(), mShown.triggers);
        }
    }
    return *mOutline;
}
