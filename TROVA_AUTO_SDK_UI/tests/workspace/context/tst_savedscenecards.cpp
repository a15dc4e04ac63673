/*
 * Feeds hand-built route and scene lists to TrovaAutoSavedSceneCards through take(), together with
 * the id of the selected scene, and reads the cards back through count(), at(), indexOf() and
 * outline(). The tests share the lists from scriptRoutes() and scenes(), so the ids they expect
 * can be understood from those two functions, and changing a row there can shift several
 * expectations. Three tests read the cards directly after take(). The last one shortens the turn
 * of TrovaAutoSlicedWalk first, so the result arrives later, with a callback.
 */
#include "TrovaAutoSavedSceneCards.h"
#include "TrovaAutoSlicedWalk.h"

#include <QtTest>

// A saved scene's cards from the snapshot's lists: which cards a tab
// shows, in which order, the script route each takes its fields from, and
// the triggers the element panel lists.
class TestSavedSceneCards : public QObject
{
    Q_OBJECT

private slots:
    void tabsListTheSelectedScenesCards();
    void cardsTakeTheirScriptRoute();
    void aNewSnapshotOrSelectionIsReadAgain();
    void longListsAreIndexedOverLaterTurns();
};

namespace {

// A rawId of 0 means that the raw id equals the routing id. An explicit one tells apart two rows
// with the same routing id, such as 7 with raw ids 7 and 70.
QVariantMap route(qint64 routingId, qint64 sceneId, const QString &role, const QString &kind,
                  const QString &binding = QStringLiteral("scene"), qint64 rawId = 0)
{
    return {{"routingId", routingId},  {"sceneId", sceneId},      {"routeRole", role},
            {"participantKind", kind}, {"bindingState", binding}, {"rawId", rawId ? rawId : routingId}};
}

QVariantMap participant(qint64 routingId, const QString &kind, int scriptType = 0)
{
    return {{"routingId", routingId}, {"participantKind", kind}, {"scriptType", scriptType}};
}

// The selected scene stays last because tests replace it through list.last(). Its participants and
// paths are deliberately out of order, 12 before 7 and 20 before 5, so that a sorted result
// differs from the stored one.
QVariantList scenes()
{
    const QVariantMap other{{"id", "scene:2"}, {"rawId", 2}, {"participants", QVariantList{participant(90, "motor")}}};
    const QVariantMap selected{{"id", "scene:3"},
                               {"rawId", 3},
                               {"egos", QVariantList{QVariantMap{{"routingId", 1}}}},
                               {"participants", QVariantList{participant(12, "pedestrian"), participant(7, "motor", 4),
                                                             participant(8, "motor"), participant(-1, "pedestrian"),
                                                             participant(30, "nonmotor", 1)}},
                               {"pedestrians", QVariantList{QVariantMap{{"pathId", 20}}, QVariantMap{{"pathId", 5}}}}};
    return {other, selected};
}

QVariantList scriptRoutes()
{
    // An executive route whose kind is absent altogether, not just empty. It must still become an
    // ego card, which is why the ego tab expects 1 and 2.
    QVariantMap egoWithoutKind = route(2, 3, "executive", QString());
    egoWithoutKind.remove("participantKind");
    return {route(1, 3, "executive", "ego"),
            route(90, 2, "background", "motor"),
            route(7, 3, "background", "motor"),
            route(7, 3, "background", "motor", "scene", 70),
            route(40, 3, "background", "motor", "draft", 8),
            egoWithoutKind,
            route(5, 4, "executive", "ego")};
}

// Reads the ids in tab order. A card made from a pedestrian path keeps its id under pathId, the
// others under routingId.
QList<qint64> ids(const TrovaAutoSavedSceneCards &cards, const QString &kind)
{
    QList<qint64> found;
    for (int i = 0; i < cards.count(kind); ++i) {
        const QVariantMap card = cards.at(kind, i);
        const QVariantMap record = card.value("record").toMap();
        found << (card.value("pedestrianPath").toBool() ? record.value("pathId") : record.value("routingId"))
                     .toLongLong();
    }
    return found;
}

} // namespace

void TestSavedSceneCards::tabsListTheSelectedScenesCards()
{
    TrovaAutoSavedSceneCards cards;
    cards.take(scriptRoutes(), scenes(), QStringLiteral("scene:3"));
    // Route 5 is executive too but belongs to scene 4, so it stays out.
    QCOMPARE(ids(cards, "ego"), (QList<qint64>{1, 2}));
    // Motor cards follow the scene's participants, not the script routes: 7 has two routes but one
    // card, and draft route 40 gets none.
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{7, 8}));
    QCOMPARE(ids(cards, "nonmotor"), (QList<qint64>{30}));
    // Routes and paths in order of creation; a route without an id first.
    QCOMPARE(ids(cards, "pedestrian"), (QList<qint64>{-1, 5, 12, 20}));
    QCOMPARE(cards.at("pedestrian", 1).value("pedestrianPath").toBool(), true);
    // Path ids are looked up in the same way as routing ids; 20 comes last of the four.
    QCOMPARE(cards.indexOf("pedestrian", 20), 3);
    QCOMPARE(cards.indexOf("motor", 8), 1);
    // 90 is a motor of scene 2, which is not selected.
    QCOMPARE(cards.indexOf("motor", 90), -1);
    QVERIFY(cards.at("motor", 2).isEmpty());
    QVERIFY(cards.at("motor", -1).isEmpty());

    // The trigger cards: the scene's entry with its triggers alone.
    const QVariantMap outline = cards.outline();
    QCOMPARE(outline.value("rawId").toInt(), 3);
    // Of five participants only 7, with script type 4, is left. 8 has type 0 and 30 has type 1.
    QCOMPARE(outline.value("participants").toList().size(), 1);
    QCOMPARE(outline.value("participants").toList().first().toMap().value("routingId").toInt(), 7);
    QCOMPARE(outline.value("egos").toList().size(), 1);

    // No fragment scene selected, or one the snapshot does not hold.
    for (const QString &selected : {QStringLiteral("continuous:3"), QStringLiteral("scene:9"), QString()}) {
        // The same object held scene 3 before, so its old cards must go too. "continuous:3" shares
        // the number 3 with a fragment scene and must still not match it.
        cards.take(scriptRoutes(), scenes(), selected);
        for (const char *kind : {"ego", "motor", "nonmotor", "pedestrian"})
            QCOMPARE(cards.count(kind), 0);
        QVERIFY(cards.outline().isEmpty());
    }
}

void TestSavedSceneCards::cardsTakeTheirScriptRoute()
{
    TrovaAutoSavedSceneCards cards;
    // Motor 7 matches the rows with raw ids 7 and 70, and the earlier one wins. Motor 8 matches no
    // routing id, so it gets draft route 40, whose raw id is 8.
    cards.take(scriptRoutes(), scenes(), QStringLiteral("scene:3"));
    // The first route of the routing id, of any scene.
    QCOMPARE(cards.at("motor", 0).value("route").toMap().value("rawId").toInt(), 7);
    // None by routing id: a draft route by its raw id.
    QCOMPARE(cards.at("motor", 1).value("route").toMap().value("routingId").toInt(), 40);
    // With no match by either id the key is left out, not set to an empty map.
    QVERIFY(!cards.at("nonmotor", 0).contains("route"));
    // An ego card is its script route.
    QCOMPARE(cards.at("ego", 1).value("record").toMap().value("routingId").toInt(), 2);
}

void TestSavedSceneCards::aNewSnapshotOrSelectionIsReadAgain()
{
    TrovaAutoSavedSceneCards cards;
    QVariantList list = scenes();
    cards.take(scriptRoutes(), list, QStringLiteral("scene:3"));
    QCOMPARE(cards.count("motor"), 2);
    // The lists are equal to those before; the selection alone has to bring the other scene's
    // cards.
    cards.take(scriptRoutes(), list, QStringLiteral("scene:2"));
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{90}));
    // toMap() returns a copy, so the changed scene has to be written back into the list.
    QVariantMap changed = list.last().toMap();
    changed.insert("participants", QVariantList{participant(9, "motor")});
    list.last() = changed;
    // The id is that of the first take() again, so a result remembered by id alone would still
    // show 7 and 8.
    cards.take(scriptRoutes(), list, QStringLiteral("scene:3"));
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{9}));
}

// Lists longer than a turn walks are indexed in later turns: the tabs show
// the cards before meanwhile (none for another scene), and only the lists
// taken last are told of.
void TestSavedSceneCards::longListsAreIndexedOverLaterTurns()
{
    TrovaAutoSlicedWalk::setTurn(2, 0);
    // The turn is a static setting and outlives this test. The guard restores it even when a
    // failing QCOMPARE returns early.
    const auto restore = qScopeGuard([] { TrovaAutoSlicedWalk::setTurn(4096, 15); });
    int told = 0;
    TrovaAutoSavedSceneCards cards([&told] { ++told; });
    QVariantList list = scenes();
    cards.take(scriptRoutes(), list, QStringLiteral("scene:3"));
    QCOMPARE(cards.count("motor"), 0);
    QTRY_COMPARE(told, 1);
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{7, 8}));

    const auto withMotor = [&list](qint64 routingId, int scriptType) {
        QVariantMap changed = list.last().toMap();
        changed.insert("participants", QVariantList{participant(routingId, "motor", scriptType)});
        list.last() = changed;
    };
    withMotor(9, 0);
    // The scene is the same, so cards 7 and 8 and their trigger stay visible until the new lists
    // are indexed.
    cards.take(scriptRoutes(), list, QStringLiteral("scene:3"));
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{7, 8}));
    QCOMPARE(cards.outline().value("participants").toList().size(), 1);
    withMotor(11, 4);
    // Replaces the lists with motor 9 before their walk has ended. The count goes from 1 to 2 for
    // motor 11, and 9 is never told of.
    cards.take(scriptRoutes(), list, QStringLiteral("scene:3"));
    QTRY_COMPARE(told, 2);
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{11}));
    QCOMPARE(cards.outline().value("participants").toList().first().toMap().value("routingId").toInt(), 11);

    cards.take(scriptRoutes(), list, QStringLiteral("scene:2"));
    QCOMPARE(cards.count("motor"), 0);
    QVERIFY(cards.outline().isEmpty());
    QTRY_COMPARE(told, 3);
    QCOMPARE(ids(cards, "motor"), (QList<qint64>{90}));
    // Lets a leftover turn run, which would raise the count if a replaced walk still reported.
    QCoreApplication::processEvents();
    QCOMPARE(told, 3);
}

QTEST_GUILESS_MAIN(TestSavedSceneCards)
#include "tst_savedscenecards.moc"
