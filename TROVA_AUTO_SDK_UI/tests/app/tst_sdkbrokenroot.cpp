#include "LogRecords.h"
#include "OwnRuntimeFolder.h"
#include "TrovaAutoSdkEntry.h"

#include <QMainWindow>
#include <QPointer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

// The export with a root document that does not load (this program carries
// a broken AutoApp.qml in place of the real one).
class TestSdkBrokenRoot : public QObject
{
    Q_OBJECT

private slots:
    void failsCleanlyAndKeepsTheHost();
};

void TestSdkBrokenRoot::failsCleanlyAndKeepsTheHost()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("TROVA_LOG_DIR", dir.path().toLocal8Bit());
    const OwnRuntimeFolder runtime;

    QPointer<QWidget> host = new QMainWindow;
    host->show();
    // The broken document's own error, which this test provokes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("AutoApp\\.qml:4:1: NoSuchRootItem is not a type")));
    QVERIFY(!trovaAutoShowSdkWindow(host, QStringLiteral("project.trova")));

    QVERIFY(hasLogRecord(QStringLiteral("error"), QStringLiteral("sdk.ui"), QStringLiteral("failed to load AutoApp.qml")));
    // The caller's window survives and stays usable.
    QVERIFY(!host.isNull());
    QVERIFY(host->isVisible());
    host->setWindowTitle(QStringLiteral("still here"));
    // Nothing of the workbench is left behind.
    QTest::qWait(0);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(widget == host || widget->windowTitle() != QLatin1String("TROVA DUDA"));
    for (QWindow *window : QGuiApplication::allWindows())
        QVERIFY(!qobject_cast<QQuickWindow *>(window));
    delete host.data();
}

QTEST_MAIN(TestSdkBrokenRoot)
#include "tst_sdkbrokenroot.moc"
