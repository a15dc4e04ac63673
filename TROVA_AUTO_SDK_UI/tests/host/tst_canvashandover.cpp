/*
 * Checks how the project-open service moves one graphics view between the scripted host window and
 * the shell's canvas: attach, restore, and remount, which is a restore followed by a later attach.
 * Each case builds its own fixture, drives the service, then compares the canvas state, the error
 * text, the logged messages and the host's journal, which keeps the order of the calls the host
 * and its view received. Cases that count journal entries need the journal empty beforehand, so
 * they clear it or open a project, which clears it as well.
 */
#include "HostLinkFixture.h"
#include "MessageCapture.h"
#include "ScriptedHostView.h"

#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QtTest>

// Moving the host's road-network view into the workbench canvas and back.
class TestCanvasHandover : public QObject
{
    Q_OBJECT

private slots:
    void attachNeedsHostAndShell();
    void attachTakesTheView();
    void attachWhileEmbeddedAsksNothing();
    void hostGivesNoView();
    void canvasRefusesTheView();
    void restoreWithoutHost();
    void restoreRollsBack();
    void detachGivesTheViewBackAsItWas();
    void remountOutsideActiveWorkspace();
    void remountGivesBackAndTakesAgain();
    void remountWithModalDialog();
};

void TestCanvasHandover::attachNeedsHostAndShell()
{
    // The service has a host but no shell window, since setAutoShellWindow() is not called, so
    // there is no canvas to attach to.
    TrovaAutoProjectOpenService service(nullptr, new ScriptedHostWindow);
    QString error;
    QVERIFY(!service.attachNativeCanvas(&error));
    QCOMPARE(error, QStringLiteral("TROVA DUDA 原生画布宿主尚未初始化。"));
}

void TestCanvasHandover::attachTakesTheView()
{
    HostLinkFixture f;
    QString error;
    QVERIFY(f.service->attachNativeCanvas(&error));
    QVERIFY(f.canvas()->hasGraphicsView());
    QCOMPARE(f.host->view()->parentWidget(), f.canvas());
    // The whole list is compared, so an extra call or another order fails: the view is taken
    // first, then prepared, then given its profile.
    QCOMPARE(f.host->journal, (QStringList{"take", "view.prepare", "view.profile:1"}));
}

void TestCanvasHandover::attachWhileEmbeddedAsksNothing()
{
    HostLinkFixture f;
    QVERIFY(f.service->attachNativeCanvas(nullptr));
    // Drops the entries of the first attach, so whatever is in the journal later comes from the
    // second.
    f.host->journal.clear();
    QVERIFY(f.service->attachNativeCanvas(nullptr));
    QVERIFY(f.host->journal.isEmpty());
}

void TestCanvasHandover::hostGivesNoView()
{
    HostLinkFixture f;
    f.host->failTake = true;
    MessageCapture messages;
    QString error;
    QVERIFY(!f.service->attachNativeCanvas(&error));
    QCOMPARE(error, QStringLiteral("隐藏 TROVA 宿主未能迁移唯一 GraphicsView。"));
    QCOMPARE(messages.of(QtWarningMsg, QStringLiteral("TROVA DUDA failed to take native GraphicsView:")).size(), 1);
}

void TestCanvasHandover::canvasRefusesTheView()
{
    HostLinkFixture f;
    f.host->offerBareView = true;
    QString error;
    QVERIFY(!f.service->attachNativeCanvas(&error));
    QCOMPARE(error, QStringLiteral("Corvex GraphicsView 缺少 DUDA 画布初始化接口。"));
    // A view the canvas refuses goes straight back to the host; no "view." call comes between.
    QCOMPARE(f.host->journal, (QStringList{"take", "restore"}));
    QVERIFY(!f.canvas()->hasGraphicsView());
}

void TestCanvasHandover::restoreWithoutHost()
{
    TrovaAutoProjectOpenService service(nullptr, nullptr);
    // With no host there is nothing to give back, which counts as success; the error pointer may
    // be null.
    QVERIFY(service.restoreNativeCanvas(nullptr));
}

void TestCanvasHandover::restoreRollsBack()
{
    HostLinkFixture f;
    QVERIFY(f.service->attachNativeCanvas(nullptr));
    // Set only after the attach, so the view is in the canvas when the host fails to take it back,
    // and the service can embed it again.
    f.host->failRestore = true;
    QString error;
    QVERIFY(!f.service->restoreNativeCanvas(&error));
    QCOMPARE(error, QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，已恢复 DUDA 画布。"));
    QVERIFY(f.canvas()->hasGraphicsView());

    // Nothing was embedded, so nothing can be re-embedded.
    HostLinkFixture empty;
    // The host fails in the same way, but this fixture never attached a view, so the rollback
    // fails too and the error text is a different one.
    empty.host->failRestore = true;
    QVERIFY(!empty.service->restoreNativeCanvas(&error));
    QCOMPARE(error, QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，DUDA 画布回滚也失败："));
}

void TestCanvasHandover::detachGivesTheViewBackAsItWas()
{
    HostLinkFixture f;
    QGraphicsView *view = f.host->view();
    // Each setting is changed before the attach, so that a restore to mere defaults would not pass
    // the comparisons below.
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setStyleSheet(QStringLiteral("QGraphicsView{border:1px solid red;}"));
    view->scene()->setBackgroundBrush(Qt::green);
    // The theme is set on the canvas before it holds a view; the attach has to pass it on to the
    // view's property.
    f.canvas()->setLightTheme(true);
    QVERIFY(f.service->attachNativeCanvas(nullptr));
    QVERIFY(!view->isInteractive());
    QCOMPARE(view->dragMode(), QGraphicsView::NoDrag);
    QCOMPARE(view->property("trovaAutoLightTheme"), QVariant(true));
    QVERIFY(f.service->restoreNativeCanvas(nullptr));
    QCOMPARE(view->parentWidget(), f.host);
    QVERIFY(view->isInteractive());
    QCOMPARE(view->dragMode(), QGraphicsView::ScrollHandDrag);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view->styleSheet(), QStringLiteral("QGraphicsView{border:1px solid red;}"));
    QCOMPARE(view->scene()->backgroundBrush(), QBrush(Qt::green));
    // The view had no theme of the workbench, and has none again.
    QCOMPARE(view->property("trovaAutoLightTheme"), QVariant());
    // With "restore" as the last entry, "view.restoreInput" must have come before it: the view
    // gets its input back while the canvas side still has it.
    QVERIFY(f.host->journal.endsWith(QStringLiteral("restore")));
    QVERIFY(f.host->journal.contains(QStringLiteral("view.restoreInput")));
}

void TestCanvasHandover::remountOutsideActiveWorkspace()
{
    HostLinkFixture f;
    QVERIFY(f.service->attachNativeCanvas(nullptr));
    f.host->journal.clear();
    MessageCapture messages;
    // The shell is not even shown.
    QVERIFY(!f.service->remountNativeCanvas(QStringLiteral("window-screen-changed")));
    QCOMPARE(messages.of(QtWarningMsg),
             QStringList{"TROVA DUDA skips native canvas remount outside active workspace."});
    // The refusal comes before the host is asked for anything, so the view stays embedded.
    QVERIFY(f.host->journal.isEmpty());
    QVERIFY(f.canvas()->hasGraphicsView());
}

void TestCanvasHandover::remountGivesBackAndTakesAgain()
{
    HostLinkFixture f;
    // A remount is refused outside the active workspace, so the shell must be shown and active and
    // a project open.
    f.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(f.shell.data()));
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    QVERIFY(f.openProject());
    MessageCapture messages;
    QVERIFY(f.service->remountNativeCanvas(QStringLiteral("fit-network-paint-timeout")));
    // A second request while the first runs is refused without a word.
    QVERIFY(!f.service->remountNativeCanvas(QStringLiteral("window-screen-changed")));
    // The view is given back within the call itself, while the second take waits for the event
    // loop. Between the two the canvas is empty, which is why the next check is immediate and the
    // one after it polls.
    QCOMPARE(f.host->journalOf(QStringLiteral("restore")).size(), 1);
    QVERIFY(!f.canvas()->hasGraphicsView());
    QTRY_VERIFY(f.canvas()->hasGraphicsView());
    // Opening the project cleared the journal, so this single "take" belongs to the remount.
    QCOMPARE(f.host->journalOf(QStringLiteral("take")).size(), 1);
    QCOMPARE(messages.of(QtWarningMsg, QStringLiteral("TROVA DUDA")),
             QStringList{"TROVA DUDA remounts native canvas: fit-network-paint-timeout"});
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA native canvas remount completed:")).size(), 1);
}

void TestCanvasHandover::remountWithModalDialog()
{
    HostLinkFixture f;
    f.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(f.shell.data()));
    QVERIFY(f.openProject());
    // Declared after the fixture, so it is destroyed before the shell and the service.
    QDialog dialog;
    dialog.setModal(true);
    // show() returns at once where exec() would block the test; the wait below lets the dialog
    // become the active modal widget.
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget());
    MessageCapture messages;
    QVERIFY(!f.service->remountNativeCanvas(QStringLiteral("window-screen-changed")));
    QCOMPARE(messages.of(QtWarningMsg),
             QStringList{"TROVA DUDA skips native canvas remount outside active workspace."});
    // Shell and project are set up as for a remount that succeeds, so it is the dialog that causes
    // the refusal, and the host is left alone.
    QVERIFY(f.host->journal.isEmpty());
}

// Creates the QApplication that the widgets need, then runs the private slots in the order of
// their declaration.
QTEST_MAIN(TestCanvasHandover)
#include "tst_canvashandover.moc"
