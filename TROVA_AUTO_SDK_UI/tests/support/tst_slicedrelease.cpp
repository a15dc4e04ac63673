#include "TrovaAutoSlicedRelease.h"

#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>
#include <QtTest>

// A long list handed over while the window's event loop turns is freed in
// later turns, not in the one that let it go; a list still shared, or one
// handed over while no loop turns, is dropped at once as before.
class TestSlicedRelease : public QObject
{
    Q_OBJECT

private slots:
    void freedInLaterTurns();
    void sharedOrOutsideALoopDroppedAtOnce();
};

namespace {

// Counts the live copies.
struct Marker
{
    static int live;
    Marker() { ++live; }
    Marker(const Marker &) { ++live; }
    Marker &operator=(const Marker &) = default;
    ~Marker() { --live; }
};

int Marker::live = 0;

} // namespace

Q_DECLARE_METATYPE(Marker)

namespace {

QVariantList routes(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{QStringLiteral("id"), i}, {QStringLiteral("marker"), QVariant::fromValue(Marker())}};
    return list;
}

// Runs `work` in a turn of a running event loop, then turns the loop until
// `done` holds.
bool inALoop(const std::function<void()> &work, const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        QTimer::singleShot(0, &loop, [&] { loop.quit(); });
    });
    loop.exec();
    return QTest::qWaitFor(done, 30000);
}

} // namespace

void TestSlicedRelease::freedInLaterTurns()
{
    int liveAfterTheTurn = -1;
    QVERIFY(inALoop(
        [&] {
            TrovaAutoSlicedRelease::release(routes(20000));
            liveAfterTheTurn = Marker::live;
        },
        [] { return Marker::live == 0; }));
    QCOMPARE(liveAfterTheTurn, 20000);
}

void TestSlicedRelease::sharedOrOutsideALoopDroppedAtOnce()
{
    QVariantList kept = routes(20000);
    QVERIFY(inALoop([&] { TrovaAutoSlicedRelease::release(kept); }, [] { return true; }));
    QCOMPARE(Marker::live, 20000);
    QCOMPARE(kept.last().toMap().value(QStringLiteral("id")).toInt(), 19999);
    kept = QVariantList();
    QCOMPARE(Marker::live, 0);

    TrovaAutoSlicedRelease::release(routes(20000));
    QCOMPARE(Marker::live, 0);
}

QTEST_GUILESS_MAIN(TestSlicedRelease)
#include "tst_slicedrelease.moc"
