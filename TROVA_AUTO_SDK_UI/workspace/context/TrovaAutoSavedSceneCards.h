#pragma once

#include "TrovaAutoParticipantCard.h"
#include "TrovaAutoSlicedWalk.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <optional>

// The participant cards of the selected saved scene (no draft open), read
// one at a time as a draft's are: a tab asks for its number of cards and
// for the records of the cards in view. The page used to copy both large
// snapshot lists and look each participant's script route up in the whole
// list, which froze the window for minutes once a scene held an import of
// tens of thousands of objects. Made from the snapshot lists when first
// asked for after they or the selection change; lists too long for one
// turn are indexed over later turns (an undo passes through a scene of
// hundreds of thousands of routes that the next snapshot replaces), and
// until then the tabs show the cards before, or none for another scene.
class TrovaAutoSavedSceneCards
{
public:
    // `indexed` is told when the cards were indexed over later turns.
    explicit TrovaAutoSavedSceneCards(std::function<void()> indexed = nullptr);

    // The snapshot's lists and the selected scene's key ("scene:N").
    void take(const QVariantList &scriptRoutes, const QVariantList &fragmentScenes, const QString &selectedSceneId);

    // The cards of a tab: "ego" the scene's executive routes; "motor",
    // "nonmotor", "pedestrian" its participants of that kind, on the
    // pedestrian tab its pedestrian paths too, in order of creation.
    int count(const QString &kind) const;
    // {record, route, pedestrianPath}: the participant's record (an ego's
    // script route, or a pedestrian path's record when pedestrianPath is
    // true) and the script route of its routing id, when there is one;
    // empty past the end.
    QVariantMap at(const QString &kind, int index) const;
    // The index of the card of a route (a path's for a pedestrian path);
    // -1 when the tab has none.
    int indexOf(const QString &kind, qint64 cardId) const;
    // The selected scene's entry with its triggers (participants of script
    // type 4) as its only participants; empty when no scene entry matches.
    QVariantMap outline() const;

private:
    using Card = TrovaAutoParticipantCard;
    // The cards of one set of lists, with the lists they point into.
    struct Index
    {
        QString selectedSceneId;
        // The selected fragment scene's, 0 for none.
        qint64 sceneId = 0;
        QVariantList scriptRoutes;
        QVariantMap scene;
        QVariantList participants;
        QVariantList pedestrians;
        QHash<QString, QVector<Card>> cards;
        QVariantList triggers;
        // A script route's place by its routing id, and a draft route's by
        // its raw id: the first of each.
        QHash<qint64, int> routeById;
        QHash<qint64, int> draftRouteByRawId;
    };
    void indexScriptRoute(int i);
    void indexParticipant(int i);
    void indexed(bool later);
    const QVector<Card> &cardsOf(const QString &kind) const;
    QVariant routeOf(qint64 routingId) const;

    std::function<void()> mIndexed;
    QVariantList mFragmentScenes;
    // The index shown, and the one being made for the lists taken last.
    Index mShown;
    Index mMaking;
    TrovaAutoSlicedWalk mWalk;
    // Made when first asked for after the shown index changed.
    mutable std::optional<QVariantMap> mOutline;
};
