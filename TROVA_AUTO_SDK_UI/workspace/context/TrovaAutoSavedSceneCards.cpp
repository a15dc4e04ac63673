#include "TrovaAutoSavedSceneCards.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RouteWord = TrovaAutoHostProtocol::RouteWord;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace SceneLibraryItem = TrovaAutoHostProtocol::SceneLibraryItem;
namespace SceneLibraryWord = TrovaAutoHostProtocol::SceneLibraryWord;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::MapIn;

namespace {

// As the page reads a text field: missing, null and empty give the default.
QString textOr(const QVariantMap &map, const QString &name, const QString &fallback)
{
    const QString text = map.value(name).toString();
    return text.isEmpty() ? fallback : text;
}

} // namespace

void TrovaAutoSavedSceneCards::take(const QVariantList &scriptRoutes, const QVariantList &fragmentScenes,
                                    const QString &selectedSceneId)
{
    if (scriptRoutes.isSharedWith(mScriptRoutes) && fragmentScenes.isSharedWith(mFragmentScenes)
        && selectedSceneId == mSelectedSceneId)
        return;
    mScriptRoutes = scriptRoutes;
    mFragmentScenes = fragmentScenes;
    mSelectedSceneId = selectedSceneId;
    mIndex.reset();
    mOutline.reset();
}

const TrovaAutoSavedSceneCards::Index &TrovaAutoSavedSceneCards::index() const
{
    if (mIndex)
        return *mIndex;
    Index &made = mIndex.emplace();
    const qint64 sceneId = TrovaAutoProtocolKeys::fragmentSceneId(mSelectedSceneId);
    for (const QVariant &entry : mFragmentScenes) {
        const MapIn scene(entry);
        if (sceneId > 0 && scene->value(key<SceneLibraryItem::RawId>()).toLongLong() == sceneId) {
            made.scene = *scene;
            break;
        }
    }
    made.participants = made.scene.value(key<SceneDraft::Participants>()).toList();
    made.pedestrians = made.scene.value(key<SceneDraft::Pedestrians>()).toList();

    // From the end: a later route of the same id gives way to the first.
    for (int i = mScriptRoutes.size() - 1; i >= 0; --i) {
        const MapIn route(mScriptRoutes.at(i));
        const QVariant routingId = route->value(key<RouteItem::RoutingId>());
        if (routingId.isValid())
            made.routeById.insert(routingId.toLongLong(), i);
        const QVariant rawId = route->value(key<RouteItem::RawId>());
        if (rawId.isValid()
            && route->value(key<RouteItem::BindingState>()).toString() == QLatin1String(RouteWord::Draft))
            made.draftRouteByRawId.insert(rawId.toLongLong(), i);
    }
    if (sceneId <= 0)
        return made;

    QVector<Card> &egos = made.cards[QStringLiteral("ego")];
    for (int i = 0; i < mScriptRoutes.size(); ++i) {
        const MapIn route(mScriptRoutes.at(i));
        if (route->value(key<RouteItem::SceneId>()).toLongLong() == sceneId
            && route->value(key<RouteItem::RouteRole>()).toString() == QLatin1String(RouteWord::Executive)
            && textOr(*route, key<RouteItem::ParticipantKind>(), QStringLiteral("ego")) == QLatin1String("ego"))
            egos.append({false, i, route->value(key<RouteItem::RoutingId>()).toLongLong()});
    }
    for (int i = 0; i < made.participants.size(); ++i) {
        const MapIn participant(made.participants.at(i));
        made.cards[participant->value(key<RouteItem::ParticipantKind>()).toString()].append(
            {false, i, participant->value(key<RouteItem::RoutingId>()).toLongLong()});
    }
    QVector<Card> &pedestrians = made.cards[QStringLiteral("pedestrian")];
    for (int i = 0; i < made.pedestrians.size(); ++i)
        pedestrians.append({true, i, MapIn(made.pedestrians.at(i))->value(key<RouteItem::PathId>()).toLongLong()});
    // Routes and paths in order of creation: a route by its routing id, a
    // path by its id.
    const auto created = [](const Card &card) { return card.pedestrianPath ? card.id : std::max<qint64>(card.id, 0); };
    std::stable_sort(pedestrians.begin(), pedestrians.end(),
                     [&created](const Card &a, const Card &b) { return created(a) < created(b); });
    return made;
}

const QVector<TrovaAutoSavedSceneCards::Card> &TrovaAutoSavedSceneCards::cardsOf(const QString &kind) const
{
    static const QVector<Card> none;
    const Index &made = index();
    const auto found = made.cards.constFind(kind);
    return found == made.cards.constEnd() ? none : *found;
}

int TrovaAutoSavedSceneCards::count(const QString &kind) const
{
    return cardsOf(kind).size();
}

QVariant TrovaAutoSavedSceneCards::routeOf(qint64 routingId) const
{
    const Index &made = index();
    auto found = made.routeById.constFind(routingId);
    if (found != made.routeById.constEnd())
        return mScriptRoutes.at(*found);
    found = made.draftRouteByRawId.constFind(routingId);
    return found != made.draftRouteByRawId.constEnd() ? mScriptRoutes.at(*found) : QVariant();
}

QVariantMap TrovaAutoSavedSceneCards::at(const QString &kind, int index) const
{
    const QVector<Card> &cards = cardsOf(kind);
    if (index < 0 || index >= cards.size())
        return {};
    const Card &card = cards.at(index);
    const Index &made = this->index();
    if (card.pedestrianPath)
        return cardMap(made.pedestrians.at(card.index), true);
    if (kind == QLatin1String("ego"))
        return cardMap(mScriptRoutes.at(card.index), false);
    QVariantMap item = cardMap(made.participants.at(card.index), false);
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
    if (mOutline)
        return *mOutline;
    mOutline.emplace();
    for (const QVariant &entry : mFragmentScenes) {
        const MapIn scene(entry);
        // The trigger cards match a scene by its key too.
        if (scene->value(key<SceneLibraryItem::Id>()).toString() != mSelectedSceneId
            && QLatin1String(SceneLibraryWord::ScenePrefix) + scene->value(key<SceneLibraryItem::RawId>()).toString()
                   != mSelectedSceneId)
            continue;
        QVariantList triggers;
        for (const QVariant &participant : scene->value(key<SceneDraft::Participants>()).toList()) {
            if (MapIn(participant)->value(key<RouteItem::ScriptType>()).toDouble() == TriggerScriptType)
                triggers.append(participant);
        }
        *mOutline = *scene;
        mOutline->insert(key<SceneDraft::Participants>(), triggers);
        break;
    }
    return *mOutline;
}
