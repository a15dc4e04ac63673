#include "PathVehicles.h"

#include <QtTest>

#include <vector>

// A path's list of vehicles keeps its order through inserts and removals
// anywhere in it, while it stays in place and after it has moved to the
// heap.

using TROVA_MODEL::PathVehicles;

class TestPathVehicles : public QObject
{
    Q_OBJECT

private slots:
    void keepsOrderLikeAVector_data();
    void keepsOrderLikeAVector();
};

void TestPathVehicles::keepsOrderLikeAVector_data()
{
    QTest::addColumn<int>("count");
    // Within the places it has, just past them, and far past them.
    for (int count : {1, 4, 5, 100})
        QTest::addRow("%d vehicles", count) << count;
}

// The same inserts (at the front, the back and between) and removals made
// on a vector give the same list at every step.
void TestPathVehicles::keepsOrderLikeAVector()
{
    QFETCH(int, count);
    PathVehicles list;
    std::vector<int> expected;
    const auto same = [&] { return std::vector<int>(list.begin(), list.end()) == expected; };
    for (int slot = 0; slot < count; ++slot) {
        const size_t at = size_t(slot * 7) % (expected.size() + 1);
        QCOMPARE(*list.insert(list.begin() + at, slot), slot);
        expected.insert(expected.begin() + long(at), slot);
        QVERIFY(same());
    }
    QCOMPARE(list.size(), size_t(count));
    QCOMPARE(list.back(), expected.back());
    QCOMPARE(std::vector<int>(list.rbegin(), list.rend()), std::vector<int>(expected.rbegin(), expected.rend()));
    // Removed from the middle, then from the front, until none is left.
    while (!expected.empty()) {
        const size_t at = expected.size() / 2 % 2 ? expected.size() / 2 : 0;
        list.erase(list.begin() + at);
        expected.erase(expected.begin() + long(at));
        QVERIFY(same());
    }
    QVERIFY(list.empty());
    // Taken up again after emptying.
    list.insert(list.end(), 7);
    QCOMPARE(list.front(), 7);
    QCOMPARE(list.size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestPathVehicles)
#include "tst_pathvehicles.moc"
