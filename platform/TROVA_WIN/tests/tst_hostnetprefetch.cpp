/*
 * Drives a HostNetPrefetch through start() and take() on networks written to a temporary
 * directory. The result of take() says whether the read-ahead was handed over, while `loaded` and
 * `error` tell how that read went, so the tests check them apart.
 */
#include "HostNetPrefetch.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadNetworkTiles.h"

#include <QTemporaryDir>
#include <QtTest>

// The project read ahead while the workbench starts is only taken for the
// same file, unchanged.
class TestHostNetPrefetch : public QObject
{
    Q_OBJECT

private slots:
    void takenForTheSameUnchangedFile();
    void fileChangedMeanwhileIsReadAgain();
};

namespace {

bool writeSample(const QString &kind, const QString &path)
{
    TROVA_NET::RoadNet net;
    return TROVA_NET::RoadNetSamples::build(kind, net) && TROVA_NET::RoadNetFile::save(net, path);
}

} // namespace

void TestHostNetPrefetch::takenForTheSameUnchangedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cross.trova"));
    const QString other = dir.filePath(QStringLiteral("ring.trova"));
    QVERIFY(writeSample(QStringLiteral("crossroads"), path));
    QVERIFY(writeSample(QStringLiteral("ring"), other));
    TROVA_NET::RoadNet expected;
    // Loaded from the file rather than kept from the build, so that filePath() can be compared as
    // well.
    QVERIFY(TROVA_NET::RoadNetFile::load(path, expected));

    HostNetPrefetch prefetch;
    TROVA_NET::RoadNet net;
    QString error;
    bool loaded = false;
    RoadNetworkTiles::Layout layout;
    // Nothing has been started yet, so there is nothing to hand over.
    QVERIFY(!prefetch.take(path, &net, &error, &loaded, &layout));
    prefetch.start(path);
    QVERIFY(!prefetch.take(other, &net, &error, &loaded, &layout));
    // Taken once only.
    prefetch.start(path);
    QVERIFY(prefetch.take(path, &net, &error, &loaded, &layout));
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(net.linkCount(), expected.linkCount());
    QCOMPARE(net.filePath(), expected.filePath());
    // Laid out for the view as it was read.
    int laidOutLinks = 0;
    // The sum over the cells equals the link count, so a link left out or held twice would show.
    for (const RoadNetworkTiles::Members &cell : qAsConst(layout.links))
        laidOutLinks += cell.members.size();
    QCOMPARE(laidOutLinks, expected.linkCount());
    QVERIFY(!layout.connectorAreas.isEmpty());
    QVERIFY(!prefetch.take(path, &net, &error, &loaded, &layout));

    // A file that does not read gives its reason.
    const QString broken = dir.filePath(QStringLiteral("broken.trova"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a network");
    // Closed before start(), so the text has left the file's buffer when the read begins.
    file.close();
    prefetch.start(broken);
    // A failed read is still handed over: take() succeeds and `loaded` carries the failure.
    QVERIFY(prefetch.take(broken, &net, &error, &loaded, &layout));
    QVERIFY(!loaded);
    QVERIFY(!error.isEmpty());
}

void TestHostNetPrefetch::fileChangedMeanwhileIsReadAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("net.trova"));
    QVERIFY(writeSample(QStringLiteral("crossroads"), path));
    HostNetPrefetch prefetch;
    prefetch.start(path);
    // Another network in its place.
    QVERIFY(writeSample(QStringLiteral("grid"), path));
    TROVA_NET::RoadNet net;
    QString error;
    bool loaded = false;
    RoadNetworkTiles::Layout layout;
    // The path is the one started, so only the replaced contents can make take() refuse.
    QVERIFY(!prefetch.take(path, &net, &error, &loaded, &layout));
}

QTEST_GUILESS_MAIN(TestHostNetPrefetch)
#include "tst_hostnetprefetch.moc"
