#include "ReferenceHostWindow.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadNetworkView.h"

#include <QGraphicsRectItem>
#include <QTemporaryDir>
#include <QtTest>

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;

// A network opened on the reference host is read off the window's thread:
// the window answers the user meanwhile, the workbench's commands and a
// second open wait for it, and the network is the open one once whole.
class TestReferenceHostOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAnswersWhileTheNetworkLoads();
    void failedLoadLeavesTheNetworkOpenBefore();
    void saveKeepsThePictureAndTheView();

private:
    QTemporaryDir mDir;
    QString mCross;
    QString mGrid;
};

namespace {

bool writeSample(const QString &kind, const QString &path)
{
    TROVA_NET::RoadNet net;
    return TROVA_NET::RoadNetSamples::build(kind, net) && TROVA_NET::RoadNetFile::save(net, path);
}

// What the window did in its first turn of the event loop after the open
// began.
struct DuringLoad
{
    bool turned = false;
    bool networkOpen = false;
    QVariantMap command;
    QString secondOpen;
};

// Opens the file as the workbench does, with `during` filled in the first
// turn of the window's event loop after.
bool openWatched(Host &host, const QString &path, DuringLoad *during)
{
    QMetaObject::invokeMethod(
        &host.window,
        [&host, during, path] {
            during->turned = true;
            during->networkOpen = host.window.networkOpen();
            during->command = host.run(Command::FileSaveNet);
            host.window.openFileByPath(path);
            during->secondOpen = host.window.property(HostProperty::LastOpenError).toString();
        },
        Qt::QueuedConnection);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot open .*正在打开另一个路网")));
    const QVariantMap answer = host.run(Command::FileOpenNet, {{Payload::Path, path}});
    return succeeded(answer);
}

} // namespace

void TestReferenceHostOpen::initTestCase()
{
    QVERIFY(mDir.isValid());
    mCross = mDir.filePath(QStringLiteral("cross.trova"));
    mGrid = mDir.filePath(QStringLiteral("grid.trova"));
    QVERIFY(writeSample(QStringLiteral("crossroads"), mCross));
    QVERIFY(writeSample(QStringLiteral("grid"), mGrid));
}

void TestReferenceHostOpen::windowAnswersWhileTheNetworkLoads()
{
    Host host;
    DuringLoad during;
    QVERIFY(openWatched(host, mGrid, &during));
    QVERIFY(during.turned);
    // Not yet handed over; the commands and a second open wait.
    QVERIFY(!during.networkOpen);
    QVERIFY(!succeeded(during.command));
    QCOMPARE(message(during.command), QStringLiteral("正在打开路网，请稍候。"));
    QCOMPARE(during.secondOpen, QStringLiteral("正在打开另一个路网，请稍候。"));

    // Handed over whole, and the commands run again.
    QVERIFY(host.window.networkOpen());
    TROVA_NET::RoadNet expected;
    QVERIFY(TROVA_NET::RoadNetFile::load(mGrid, expected));
    QCOMPARE(host.window.network().linkCount(), expected.linkCount());
    QCOMPARE(host.window.network().filePath(), expected.filePath());
    QVERIFY2(succeeded(host.run(Command::FileSaveNet)), qPrintable(message(host.run(Command::FileSaveNet))));

    // A network open before stays shown while the next is read.
    DuringLoad next;
    QVERIFY(openWatched(host, mCross, &next));
    QVERIFY(next.networkOpen);
    QCOMPARE(host.window.network().filePath(), QFileInfo(mCross).absoluteFilePath());
}

void TestReferenceHostOpen::failedLoadLeavesTheNetworkOpenBefore()
{
    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mCross}})));
    const QString broken = mDir.filePath(QStringLiteral("broken.trova"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a network");
    file.close();
    const QVariantMap answer = host.run(Command::FileOpenNet, {{Payload::Path, broken}});
    QVERIFY(!succeeded(answer));
    QVERIFY(message(answer).contains(QStringLiteral("broken.trova")));
    QCOMPARE(host.window.network().filePath(), QFileInfo(mCross).absoluteFilePath());
    QVERIFY(succeeded(host.run(Command::FileSaveNet)));
}

// A save changes nothing drawn: what the workbench drew over the network
// stays, and so does the part of it the user zoomed to.
void TestReferenceHostOpen::saveKeepsThePictureAndTheView()
{
    Host host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mCross}})));
    RoadNetworkView *view = host.window.networkView();
    auto *drawn = new QGraphicsRectItem(0, 0, 10, 10);
    view->scene()->addItem(drawn);
    view->scale(4, 4);
    view->centerOn(20, 20);
    QCoreApplication::processEvents();
    const QTransform zoomed = view->transform();
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());

    const QString copy = mDir.filePath(QStringLiteral("copy.trova"));
    const QVariantMap answer = host.run(Command::FileSaveNetAs, {{Payload::Path, copy}});
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    QCoreApplication::processEvents();

    QVERIFY(view->scene()->items().contains(drawn));
    QCOMPARE(view->transform(), zoomed);
    QCOMPARE(view->mapToScene(view->viewport()->rect().center()), centre);
    QVERIFY(host.window.windowTitle().contains(QStringLiteral("copy.trova")));
}

QTEST_MAIN(TestReferenceHostOpen)
#include "tst_referencehostopen.moc"
