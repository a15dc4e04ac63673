#include "TrovaAutoBackgroundRelease.h"

#include <QThread>
#include <QThreadPool>
#include <QVariantList>
#include <QVariantMap>
#include <QtTest>

#include <atomic>

// A value handed to the pool is freed there when it was the last holder,
// and stays whole for any other holder, which then frees it itself.
class TestBackgroundRelease : public QObject
{
    Q_OBJECT

private slots:
    void lastHolderFreesOnThePool();
    void sharedValueStaysWithItsOtherHolder();
};

namespace {

// Counts the live copies and tells on which thread the last one went.
struct Marker
{
    static std::atomic<int> live;
    static std::atomic<QThread *> lastFreedOn;

    int id = 0;
    Marker() { ++live; }
    explicit Marker(int value) : id(value) { ++live; }
    Marker(const Marker &other) : id(other.id) { ++live; }
    Marker &operator=(const Marker &) = default;
    ~Marker()
    {
        if (--live == 0)
            lastFreedOn = QThread::currentThread();
    }
};

std::atomic<int> Marker::live{0};
std::atomic<QThread *> Marker::lastFreedOn{nullptr};

} // namespace

Q_DECLARE_METATYPE(Marker)

namespace {

// An import's shape: a summary holding a list of per-object maps.
QVariant summaryOf(int objects)
{
    QVariantList rows;
    for (int i = 0; i < objects; ++i)
        rows << QVariantMap{{QStringLiteral("objectId"), QString::number(i)},
                            {QStringLiteral("marker"), QVariant::fromValue(Marker(i))}};
    return QVariantMap{{QStringLiteral("objects"), rows}};
}

} // namespace

void TestBackgroundRelease::lastHolderFreesOnThePool()
{
    QVariant summary = summaryOf(1000);
    QCOMPARE(Marker::live.load(), 1000);
    Marker::lastFreedOn = nullptr;
    TrovaAutoBackgroundRelease::release(std::move(summary));
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCOMPARE(Marker::live.load(), 0);
    QVERIFY(Marker::lastFreedOn.load() != nullptr);
    QVERIFY(Marker::lastFreedOn.load() != QThread::currentThread());
}

void TestBackgroundRelease::sharedValueStaysWithItsOtherHolder()
{
    QVariant kept = summaryOf(1000);
    TrovaAutoBackgroundRelease::release(QVariant(kept));
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCOMPARE(Marker::live.load(), 1000);
    {
        const QVariantList rows = kept.toMap().value(QStringLiteral("objects")).toList();
        QCOMPARE(rows.size(), 1000);
        QCOMPARE(rows.last().toMap().value(QStringLiteral("objectId")).toString(), QStringLiteral("999"));
        QCOMPARE(rows.last().toMap().value(QStringLiteral("marker")).value<Marker>().id, 999);
    }
    Marker::lastFreedOn = nullptr;
    kept = QVariant();
    QCOMPARE(Marker::live.load(), 0);
    QCOMPARE(Marker::lastFreedOn.load(), QThread::currentThread());
}

QTEST_GUILESS_MAIN(TestBackgroundRelease)
#include "tst_backgroundrelease.moc"
