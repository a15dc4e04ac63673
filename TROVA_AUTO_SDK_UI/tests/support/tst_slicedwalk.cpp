#include "TrovaAutoSlicedWalk.h"

#include <QtTest>

#include <memory>
#include <string>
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
    void walksUnderWayShareTheTurns();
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

// Walks started together take their slices in turn, one slice per turn of
// the event loop among them all; one dropped, stopped or destroyed, leaves
// the line to the others.
void TestSlicedWalk::walksUnderWayShareTheTurns()
{
    std::string walked;
    const auto stepOf = [&walked](char name) { return [&walked, name](int) { walked += name; }; };
    TrovaAutoSlicedWalk first;
    TrovaAutoSlicedWalk second;
    TrovaAutoSlicedWalk stopped;
    auto destroyed = std::make_unique<TrovaAutoSlicedWalk>();
    QVERIFY(!destroyed->start(15, stepOf('d'), nullptr));
    QVERIFY(!stopped.start(15, stepOf('s'), nullptr));
    QVERIFY(!first.start(25, stepOf('a'), nullptr));
    QVERIFY(!second.start(15, stepOf('b'), nullptr));
    destroyed.reset();
    stopped.stop();
    std::vector<int> byTurn;
    while (first.running() || second.running()) {
        const size_t before = walked.size();
        QCoreApplication::processEvents();
        byTurn.push_back(int(walked.size() - before));
        QVERIFY2(byTurn.size() < 100, "the walks never ended");
    }
    QCOMPARE(QString::fromStdString(walked), QString("aaaaaaaaaabbbbbbbbbbaaaaaaaaaabbbbbaaaaa"));
    for (const int steps : byTurn)
        QVERIFY2(steps <= 10, "two slices in one turn");
}

QTEST_GUILESS_MAIN(TestSlicedWalk)
#include "tst_slicedwalk.moc"
