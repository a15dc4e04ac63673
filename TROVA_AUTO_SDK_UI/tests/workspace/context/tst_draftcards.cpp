#include "TrovaAutoDraftCards.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRunMetricRows.h"

#include <QCoreApplication>
#include <QtTest>

namespace Protocol = TrovaAutoHostProtocol;

// Drafts large enough to be walked over several turns (an import's), and
// small ones that are walked at once: whichever arrives last is what the
// cards and the trigger count show, however far the walk of the one before
// had got.
class TestDraftCards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterDraftReplacesOneBeingIndexed_data();
    void laterDraftReplacesOneBeingIndexed();
    void anEditReadsTheDraftAsItIsNow();
    void laterSceneReplacesOneBeingCounted();
};

namespace {

// Walked ten items a turn (see initTestCase).
constexpr int Many = 600;

// `motor` motor participants with routing ids from `firstId`, every tenth
// with a script (a trigger every hundredth), then `nonmotor` others.
QVariantList participants(int motor, int nonmotor, qint64 firstId)
{
    QVariantList list;
    list.reserve(motor + nonmotor);
    for (int i = 0; i < motor + nonmotor; ++i) {
        const int script = i % 100 == 0 ? 4 : i % 10 == 0 ? 1 : 0;
        list.append(QVariantMap{
            {QLatin1String(Protocol::RouteItem::RoutingId), firstId + i},
            {QLatin1String(Protocol::RouteItem::ParticipantKind), i < motor ? "motor" : "nonmotor"},
            {QLatin1String(Protocol::RouteItem::ScriptType), script},
            {QLatin1String(Protocol::RouteItem::Waypoints), QVariantList{QVariantMap{{"x", double(i)}}}},
        });
    }
    return list;
}

QVariantMap draft(const QVariantList &participants)
{
    return {{QLatin1String(Protocol::SceneDraft::Active), true},
            {QLatin1String(Protocol::SceneDraft::Participants), participants}};
}

// Lets every walk left run to its end.
void settle()
{
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
}

} // namespace

void TestDraftCards::initTestCase()
{
    TrovaAutoSlicedWalk::setTurn(10, 0);
}

void TestDraftCards::laterDraftReplacesOneBeingIndexed_data()
{
    QTest::addColumn<int>("firstMotor");
    QTest::addColumn<int>("laterMotor");
    QTest::addColumn<int>("laterNonmotor");
    QTest::newRow("many, then few") << Many << 3 << 2;
    QTest::newRow("few, then few") << 4 << 2 << 1;
    QTest::newRow("many, then many others") << Many << Many / 2 << 7;
    QTest::newRow("few, then many") << 4 << Many << 1;
}

void TestDraftCards::laterDraftReplacesOneBeingIndexed()
{
    QFETCH(int, firstMotor);
    QFETCH(int, laterMotor);
    QFETCH(int, laterNonmotor);
    int announced = 0;
    TrovaAutoDraftCards cards([&announced] { ++announced; });
    cards.take(draft(participants(firstMotor, 0, 1)));
    const QVariantList later = participants(laterMotor, laterNonmotor, 500000);
    cards.take(draft(later));
    // The tabs show one draft's cards whole, never a mix.
    const int shownMotor = cards.count(QStringLiteral("motor"));
    QVERIFY2(shownMotor == laterMotor || shownMotor == firstMotor || shownMotor == 0, qPrintable(QString::number(shownMotor)));
    QTRY_COMPARE(cards.count(QStringLiteral("motor")), laterMotor);
    settle();
    QCOMPARE(cards.count(QStringLiteral("motor")), laterMotor);
    QCOMPARE(cards.count(QStringLiteral("nonmotor")), laterNonmotor);
    QCOMPARE(cards.at(QStringLiteral("motor"), 0).value(QStringLiteral("record")).toMap().value(
                 QLatin1String(Protocol::RouteItem::RoutingId)).toLongLong(),
             500000);
    QCOMPARE(cards.indexOf(QStringLiteral("nonmotor"), 500000 + laterMotor), 0);
    QCOMPARE(cards.participant(500001).value(QLatin1String(Protocol::RouteItem::RoutingId)).toLongLong(), 500001);
    QVERIFY(cards.participant(1).isEmpty());
    // The outline lists the later draft's triggers.
    QCOMPARE(cards.outline().value(QLatin1String(Protocol::SceneDraft::Participants)).toList().size(),
             (laterMotor + laterNonmotor + 99) / 100);
    // Told at most once per draft indexed over later turns.
    QVERIFY(announced <= 1);
}

void TestDraftCards::anEditReadsTheDraftAsItIsNow()
{
    TrovaAutoDraftCards cards;
    cards.take(draft(participants(2, 0, 1)));
    cards.take(draft(participants(Many, 0, 1000)));
    // Until the new cards are indexed, the tabs show the ones before.
    QCOMPARE(cards.count(QStringLiteral("motor")), 2);
    QCOMPARE(cards.cardWaypoints(1).size(), 1);
    // Whatever the tabs show meanwhile, the waypoints an edit takes are the
    // current draft's.
    QCOMPARE(cards.waypoints(1000 + Many - 1).size(), 1);
    QVERIFY(cards.waypoints(1).isEmpty());
    QCOMPARE(cards.count(QStringLiteral("motor")), Many);
}

void TestDraftCards::laterSceneReplacesOneBeingCounted()
{
    QList<int> reported;
    TrovaAutoRunMetricRows::TriggerCount triggers([&reported](int count) { reported << count; });
    const auto scene = [](qint64 id, const QVariantList &participants) {
        return QVariantMap{{QLatin1String(Protocol::SceneLibraryItem::RawId), id},
                           {QStringLiteral("participants"), participants}};
    };
    const QVariantList scenes{scene(1, participants(Many, 0, 1)), scene(2, participants(8, 0, 900000))};
    QCOMPARE(triggers.of(scenes, 1), 0);
    // One with a script among 8, counted in one turn.
    QCOMPARE(triggers.of(scenes, 2), 1);
    settle();
    QCOMPARE(triggers.of(scenes, 2), 1);
    QVERIFY2(!reported.contains(Many / 10), "the first scene's count arrived after the second's");
    // The first again: the last count stands until the new one is reported.
    QCOMPARE(triggers.of(scenes, 1), 1);
    QTRY_COMPARE(reported, QList<int>{Many / 10});
    QCOMPARE(triggers.of(scenes, 1), Many / 10);
}

QTEST_GUILESS_MAIN(TestDraftCards)
#include "tst_draftcards.moc"
