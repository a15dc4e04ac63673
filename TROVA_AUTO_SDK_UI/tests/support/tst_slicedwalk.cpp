#include "TrovaAutoSlicedWalk.h"

#include <QtTest>

#include <vector>

// A list no longer than a turn's least is walked within start(), as a
// hand-made scene's lists are; a longer one only from later turns, a slice
// each, so the turn that starts it (often a long answer of the host's that
// starts several) gets no slice on top; starting again drops it.
class TestSlicedWalk : public QObject
{
    Q_OBJECT

private slots:
    void init() { TrovaAutoSlicedWalk::setTurn(10, 0); }
    void cleanup() { TrovaAutoSlicedWalk::setTurn(4096, 15); }
    void shortListIsWalkedAtOnce();
    void longListStartsInALaterTurn();
};

void TestSlicedWalk::shortListIsWalkedAtOnce()
{
    for (const int count : {0, 1, 10}) {
        TrovaAutoSlicedWalk walk;
        std::vector<int> walked;
        int ends = 0;
        bool endedLater = true;
        QVERIFY(walk.start(
            count, [&](int i) { walked.push_back(i); },
            [&](bool later) {
                ++ends;
                endedLater = later;
            }));
        QCOMPARE(int(walked.size()), count);
        QCOMPARE(ends, 1);
        QVERIFY(!endedLater);
        QVERIFY(!walk.running());
    }
}

void TestSlicedWalk::longListStartsInALaterTurn()
{
    TrovaAutoSlicedWalk walk;
    std::vector<int> walked;
    std::vector<int> byTurn;
    int ends = 0;
    bool endedLater = false;
    const auto step = [&](int i) { walked.push_back(i); };
    const auto done = [&](bool later) {
        ++ends;
        endedLater = later;
    };
    QVERIFY(!walk.start(25, step, done));
    QVERIFY(walked.empty());
    QVERIFY(walk.running());
    // A later start drops the walk under way: only the new one ends.
    QVERIFY(!walk.start(35, step, done));
    while (walk.running()) {
        const size_t before = walked.size();
        QCoreApplication::processEvents();
        byTurn.push_back(int(walked.size() - before));
    }
    QCOMPARE(ends, 1);
    QVERIFY(endedLater);
    QCOMPARE(int(walked.size()), 35);
    for (int i = 0; i < 35; ++i)
        QCOMPARE(walked[size_t(i)], i);
    QVERIFY2(byTurn.size() >= 2, "a list of several slices took one turn");
}

QTEST_GUILESS_MAIN(TestSlicedWalk)
#include "tst_slicedwalk.moc"
