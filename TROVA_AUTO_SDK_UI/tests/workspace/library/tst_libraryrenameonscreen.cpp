#include "canvas/WorkbenchOnScreen.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoWorkspaceController.h"

#include <QGraphicsView>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

// The whole workbench on a real X display with the reference host: after a
// click on the network, a double click on a scene of the library opens its
// name for editing, and what the user types goes into the name, Space and
// "F" included; none of it reaches the canvas's keys (Space starts a run).
class TestLibraryRenameOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void renameFieldTakesTheKeys();
    void cleanup();
};

void TestLibraryRenameOnScreen::cleanup()
{
    TrovaAutoShellWindow *shell = findShell();
    if (!shell)
        return;
    QVERIFY(closeWorkbench(shell));
}

void TestLibraryRenameOnScreen::renameFieldTakesTheKeys()
{
    SKIP_WITHOUT_XDOTOOL();
    CrossroadsWorkbench workbench;
    QVERIFY(workbench.open(true, true));
    QGraphicsView *view = workbench.readyView();
    QVERIFY(view);
    QQuickView *quick = findQuickView();
    TrovaAutoUiBridge *bridge = findBridge();
    TrovaAutoWorkspaceController *workspace = bridge->workspaceController();
    QSignalSpy canvasKeys(bridge, &TrovaAutoUiBridge::globalShortcutRequested);
    QQuickItem *root = quick->rootObject();

    // Three tries on three scenes: each time the network has the keys first.
    const QStringList scenes{QStringLiteral("Cut-in"), QStringLiteral("Emergency brake"), QStringLiteral("Cut-in")};
    for (int i = 0; i < scenes.size(); ++i) {
        const QString tried = QStringLiteral("try %1 (%2)").arg(i + 1).arg(scenes.at(i));
        const QPoint network = view->viewport()->mapToGlobal(view->viewport()->rect().center());
        // The scene renamed last has loaded.
        QTRY_VERIFY2_WITH_TIMEOUT(sceneLoadSettled(root), qPrintable(tried), OnScreenSettleMs);
        QVERIFY(xdotoolAt(network, {QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY2_WITH_TIMEOUT(view->viewport()->hasFocus(), qPrintable(tried), OnScreenSettleMs);
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = findItem(root, "name", scenes.at(i))) != nullptr, OnScreenSettleMs);
        QVERIFY(xdotoolAt(centreOf(row), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                          QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
        QQuickItem *field = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((field = findItem(root, "objectName", QStringLiteral("sceneRenameField"))) != nullptr,
                     qPrintable(tried), OnScreenSettleMs);
        QTRY_VERIFY2_WITH_TIMEOUT(field->hasActiveFocus(), qPrintable(tried), OnScreenSettleMs);
        // The user starts typing once the field shows, while the scene
        // still loads.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("End")}));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral(" F x")}));
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), scenes.at(i) + QStringLiteral(" F x"), OnScreenSettleMs);
        QCOMPARE(canvasKeys.count(), 0);
        QCOMPARE(workspace->simulationState(), QStringLiteral("SimIdle"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(root, "objectName", QStringLiteral("sceneRenameField")), OnScreenSettleMs);
    }
}

QTEST_MAIN(TestLibraryRenameOnScreen)
#include "tst_libraryrenameonscreen.moc"
