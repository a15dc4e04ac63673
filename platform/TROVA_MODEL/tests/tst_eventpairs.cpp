#include "EventPairs.h"

#include <QtTest>

#include <limits>
#include <set>
#include <tuple>

using namespace TROVA_MODEL;

namespace {

using Pair = EventPairs::Pair;
using Key = std::tuple<int, qint64, qint64>;

Key keyOf(const Pair &pair)
{
    return {pair.type, pair.first, pair.second};
}

// `count` pairs of few types whose ids run in both directions from the
// extremes and from zero, so that neighbours differ in one field only.
std::vector<Pair> pairsOf(int count)
{
    std::vector<Pair> pairs;
    for (int i = 0; i < count; ++i) {
        const qint64 base = i % 3 == 0 ? std::numeric_limits<qint64>::min() + i
                          : i % 3 == 1 ? std::numeric_limits<qint64>::max() - i
                                       : qint64(i / 3) - 5;
        pairs.push_back({i % 2, base, i % 4 == 0 ? base : -base});
    }
    return pairs;
}

// The same pair with one field's low bits flipped or the ids swapped.
std::vector<Pair> neighboursOf(const Pair &pair)
{
    return {{pair.type ^ 1, pair.first, pair.second},
            {pair.type, pair.first ^ 1, pair.second},
            {pair.type, pair.first, pair.second ^ 2},
            {pair.type, pair.second, pair.first}};
}

// Whether the set holds exactly the expected pairs among these candidates.
void compareWith(const EventPairs &set, const std::set<Key> &expected, const std::vector<Pair> &candidates)
{
    for (const Pair &pair : candidates) {
        QCOMPARE(set.contains(pair), expected.count(keyOf(pair)) == 1);
        for (const Pair &near : neighboursOf(pair))
            QCOMPARE(set.contains(near), expected.count(keyOf(near)) == 1);
    }
}

} // namespace

class TestEventPairs : public QObject
{
    Q_OBJECT

private slots:
    void fillClearRefill_data();
    void fillClearRefill();
    void swapExchangesContents();
};

void TestEventPairs::fillClearRefill_data()
{
    QTest::addColumn<int>("count");
    // The table starts empty, holds 64 slots at first and doubles when it
    // is half full; many pairs share a slot and probe past the table's end.
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("just below the first growth") << 31;
    QTest::newRow("first growth") << 32;
    QTest::newRow("grown several times") << 3000;
}

// Filled (each pair twice, the second time found held), emptied and filled
// again with every other pair: exactly the pairs put in since the last
// clear are held, whatever the slots the earlier ones left behind.
void TestEventPairs::fillClearRefill()
{
    QFETCH(int, count);
    const std::vector<Pair> pairs = pairsOf(count);
    EventPairs set;
    QVERIFY(!set.contains({0, 0, 0}));
    set.clear();

    std::set<Key> expected;
    for (int round = 0; round < 2; ++round) {
        for (const Pair &pair : pairs)
            QCOMPARE(set.insert(pair), expected.insert(keyOf(pair)).second);
    }
    compareWith(set, expected, pairs);

    set.clear();
    compareWith(set, {}, pairs);

    expected.clear();
    for (size_t i = 0; i < pairs.size(); i += 2) {
        set.insert(pairs[i]);
        expected.insert(keyOf(pairs[i]));
    }
    compareWith(set, expected, pairs);
}

void TestEventPairs::swapExchangesContents()
{
    EventPairs small;
    EventPairs large;
    small.insert({1, 2, 3});
    const std::vector<Pair> many = pairsOf(200);
    for (const Pair &pair : many)
        large.insert(pair);

    small.swap(large);
    QVERIFY(large.contains({1, 2, 3}));
    QVERIFY(!small.contains({1, 2, 3}));
    for (const Pair &pair : many) {
        QVERIFY(small.contains(pair));
        QVERIFY(!large.contains(pair));
    }
    // Each keeps working on the table it took.
    large.insert(many.front());
    QVERIFY(large.contains(many.front()));
    small.clear();
    QVERIFY(!small.contains(many.front()));
}

QTEST_APPLESS_MAIN(TestEventPairs)
#include "tst_eventpairs.moc"
