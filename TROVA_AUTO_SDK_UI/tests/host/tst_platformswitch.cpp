/*
 * Drives TrovaAutoProjectOpenService against a scripted host window and checks what the host was
 * asked, in which order, and what the user sees. The fixture's host logs its calls in a journal,
 * and a test sets the host's answers or runtime state before the call that will need them.
 * Switching hands the single graphics view from the workbench canvas to the host window and back,
 * so most tests open a project first and then check who holds the view. Shutdown deletes the host,
 * and for that case the journal is copied to a list owned by the test.
 */
#include "HostLinkFixture.h"
#include "MessageCapture.h"

#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// The host calls in the order they came, without the view's own entries.
QStringList hostCalls(const QStringList &journal)
{
    // The negative lookahead keeps entries that do not begin with "view.", so restore and
    // command:sim.stop stay.
    return journal.filter(QRegularExpression(QStringLiteral("^(?!view\\.)")));
}

// For a host that is still alive. After a shutdown the host is gone, and the other overload is
// given the list saved from it.
QStringList hostCalls(const ScriptedHostWindow *host)
{
    return hostCalls(host->journal);
}

// Runs an event loop until the application is told to quit (true) or a
// moment has passed (false).
bool quitsWhile(const std::function<void()> &action)
{
    // Quitting the application ends this loop with code 0, while the timeout ends it with 1, so
    // the code tells which came first. The action is started by a timer because a quit requested
    // before the loop runs would have no effect.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, action);
    QTimer::singleShot(1000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

// A blank network, never saved, and the simulator's window in front.
bool newNetworkInCompatWindow(HostLinkFixture &f)
{
    // The answer has to be in place before the command runs. Its .tmp path stands for a network
    // without a file of its own, which the tests of the way back rely on.
    f.host->answers.insert(QStringLiteral("file.newNet"),
                           {{"success", true}, {"data", QVariantMap{{"projectPath", "/tmp/new.tmp"}}}});
    return f.openProject() && f.service->runWorkspaceCommand(QStringLiteral("file.newNet"), {}).success
           && f.service->switchPlatform(true, nullptr);
}

} // namespace

// Switching between the workbench and the simulator's own window, and
// shutting the host link down.
class TestPlatformSwitch : public QObject
{
    Q_OBJECT

private slots:
    void toCompatAndBack();
    void runningSimulationKeepsSignalsAndSkipsSave();
    void refusedWhileRemounting();
    void refusedWithModalDialog();
    void failedSignalProjectionKeepsWorkbench();
    void unsavedTemporaryNetworkStays();
    void networkSavedInHostWindowIsTaken();
    void returnBarSitsOnHostWindow();
    void closingCompatWindowQuitsButMinimisingDoesNot();
    void ctrlTabFromBothWindows();

    void shutdownOrder();
    void shutdownStopsRunningSimulation_data();
    void shutdownStopsRunningSimulation();
    void shutdownAbortsWhenHostKeepsRunning();
    void shutdownWithoutProjectChecksNothing();
    void evaluationCloseGate();
};

// Makes the round trip with a stopped simulation and compares the complete call order each way,
// then the window state that each side is left in.
void TestPlatformSwitch::toCompatAndBack()
{
    HostLinkFixture f;
    f.shell->show();
    QVERIFY(f.openProject());
    QString error;
    QVERIFY(f.service->switchPlatform(true, &error));
    QVERIFY(error.isEmpty());
    // Manual driving is neutralised and the network's signals are shown while the workbench still
    // has the view; handing the view over comes last.
    QCOMPARE(hostCalls(f.host), (QStringList{"runtimeSnapshot", "command:manualDrive.neutralize",
                                            "command:scene.signal.showNetwork", "restore"}));
    QVERIFY(f.service->compatibilityWindowActive());
    QVERIFY(f.host->isVisible());
    QVERIFY(f.host->isMaximized());
    QCOMPARE(f.host->property("trovaAutoHiddenHost"), QVariant(false));
    QCOMPARE(f.host->property("trovaAutoCompatVisible"), QVariant(true));
    QVERIFY(f.host->holdsView());
    // The workbench is made transparent and disabled, so it can neither be seen nor take input
    // while the host window is in front.
    QVERIFY(!f.shell->isEnabled());
    QCOMPARE(f.shell->windowOpacity(), 0.0);

    f.host->journal.clear();
    QSignalSpy refreshed(f.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed);
    QSignalSpy identity(f.service.data(), &TrovaAutoProjectOpenService::projectIdentityChanged);
    QVERIFY(f.service->switchPlatform(false, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The scene's own signals are put back for the save and the network's are shown again after
    // it, so the save does not happen under the projection. The view is taken last, once the
    // snapshot has been read.
    QCOMPARE(hostCalls(f.host),
             (QStringList{"runtimeSnapshot", "command:manualDrive.neutralize", "command:scene.signal.restoreAuto",
                          "command:file.saveNet", "command:scene.signal.showNetwork", "snapshot:platformReturn",
                          "command:scene.signal.restoreAuto", "take"}));
    QVERIFY(!f.service->compatibilityWindowActive());
    QVERIFY(!f.host->isVisible());
    QCOMPARE(f.host->property("trovaAutoHiddenHost"), QVariant(true));
    QCOMPARE(f.host->property("trovaAutoCompatVisible"), QVariant(false));
    QVERIFY(f.canvas()->hasGraphicsView());
    QVERIFY(f.shell->isEnabled());
    QCOMPARE(f.shell->windowOpacity(), 1.0);
    QCOMPARE(refreshed.count(), 1);
    // The project is still the same file, so listeners get a refreshed snapshot but no change of
    // identity.
    QVERIFY(identity.isEmpty());
}

void TestPlatformSwitch::runningSimulationKeepsSignalsAndSkipsSave()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    // Paused counts as running. Both ways then leave out the signal commands and the save, and
    // just neutralise manual driving and move the view.
    f.host->runtimeState = {{"simulationPaused", true}};
    QVERIFY(f.service->switchPlatform(true, nullptr));
    QVERIFY(f.service->switchPlatform(false, nullptr));
    QCOMPARE(hostCalls(f.host), (QStringList{"runtimeSnapshot", "command:manualDrive.neutralize", "restore",
                                            "runtimeSnapshot", "command:manualDrive.neutralize",
                                            "snapshot:platformReturn", "take"}));
}

void TestPlatformSwitch::refusedWhileRemounting()
{
    HostLinkFixture f;
    f.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(f.shell.data()));
    QVERIFY(f.openProject());
    // The remount finishes later, from the event loop. The switch is tried before any events are
    // processed, while the canvas is still without its view.
    QVERIFY(f.service->remountNativeCanvas(QStringLiteral("window-screen-changed")));
    f.host->journal.clear();
    QString error;
    QVERIFY(!f.service->switchPlatform(true, &error));
    QCOMPARE(error, QStringLiteral("画布正在恢复，请稍后再切换 DUDA/CORVEX 平台。"));
    // The refusal comes before the host is asked anything, and the remount then still completes
    // undisturbed.
    QVERIFY(f.host->journal.isEmpty());
    QTRY_VERIFY(f.canvas()->hasGraphicsView());
}

void TestPlatformSwitch::refusedWithModalDialog()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // The dialog is shown without exec, so the test goes on running while the dialog blocks the
    // application as a modal one.
    QTRY_VERIFY(QApplication::activeModalWidget());
    QString error;
    QVERIFY(!f.service->switchPlatform(true, &error));
    QCOMPARE(error, QStringLiteral("当前有模态对话框，关闭后才能切换 DUDA/CORVEX 平台。"));
    QVERIFY(!f.service->compatibilityWindowActive());
}

void TestPlatformSwitch::failedSignalProjectionKeepsWorkbench()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    // The host's own message becomes the error text, and a failure at this step must leave the
    // view in the workbench.
    f.host->answers.insert(QStringLiteral("scene.signal.showNetwork"), {{"success", false}, {"message", "无信控"}});
    QString error;
    QVERIFY(!f.service->switchPlatform(true, &error));
    QCOMPARE(error, QStringLiteral("无信控"));
    QVERIFY(!f.service->compatibilityWindowActive());
    QVERIFY(f.canvas()->hasGraphicsView());

    // A host that will not take its view back: the projection is undone too.
    f.host->answers.remove(QStringLiteral("scene.signal.showNetwork"));
    f.host->answers.insert(QStringLiteral("scene.signal.restoreAuto"), {{"success", false}, {"message", "无法恢复"}});
    f.host->failRestore = true;
    QVERIFY(!f.service->switchPlatform(true, &error));
    // Two things fail here, giving back the view and restoring the signals, and the second reason
    // is appended to the first so that neither is lost.
    QCOMPARE(error, QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，已恢复 DUDA 画布。"
                                   "；DUDA 场景信号配时恢复失败：无法恢复"));
    QVERIFY(!f.service->compatibilityWindowActive());
}

void TestPlatformSwitch::unsavedTemporaryNetworkStays()
{
    HostLinkFixture f;
    QVERIFY(newNetworkInCompatWindow(f));
    f.host->journal.clear();
    QString boxText;
    // Queued before the switch because the message box blocks inside it; the timer fires from the
    // box's own event loop. If no box comes up, the text stays empty and the comparison below
    // fails.
    QTimer::singleShot(0, this, [&boxText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxText = box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QString error;
    QVERIFY(!f.service->switchPlatform(false, &error));
    QCOMPARE(error, QStringLiteral("请先保存路网，再切换到 TROVA DUDA。"));
    QCOMPARE(boxText, QStringLiteral("提示信息|请先保存路网，再切换到 TROVA DUDA。"));
    QVERIFY(f.service->compatibilityWindowActive());
    QVERIFY(f.host->journalOf(QStringLiteral("command:file.")).isEmpty());
}

void TestPlatformSwitch::networkSavedInHostWindowIsTaken()
{
    HostLinkFixture f;
    QVERIFY(newNetworkInCompatWindow(f));
    // The user saves the new network in the simulator's window; the session stays.
    const QString saved = f.projectFile(QStringLiteral("drawn.trova"));
    // These two properties are how the host reports a save made in its own window. The path is
    // padded with spaces to show that it is trimmed: the identity signal below carries it without
    // them.
    f.host->setProperty("trovaAutoLastSaveSucceeded", true);
    f.host->setProperty("trovaAutoLastSavedNetFile", QStringLiteral("  %1 ").arg(saved));
    f.host->fullSnapshot.insert(QStringLiteral("sourceNetPath"), saved);
    // The same token marks the saved file as belonging to the open session, so the service adopts
    // the new path instead of seeing another project.
    f.host->fullSnapshot.insert(QStringLiteral("projectSessionToken"), f.host->sessionToken);
    f.host->journal.clear();
    QSignalSpy identity(f.service.data(), &TrovaAutoProjectOpenService::projectIdentityChanged);
    QVERIFY(f.service->switchPlatform(false, nullptr));
    // The network already has a file, so the way back does not save it again.
    QVERIFY(f.host->journalOf(QStringLiteral("command:file.saveNet")).isEmpty());
    QCOMPARE(identity.count(), 1);
    QCOMPARE(identity.first(), (QVariantList{saved, false}));
    QCOMPARE(f.service->currentSnapshot().projectPath, saved);
}

void TestPlatformSwitch::returnBarSitsOnHostWindow()
{
    HostLinkFixture f;
    f.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(f.shell.data()));
    QVERIFY(f.openProject());
    QVERIFY(f.service->switchPlatform(true, nullptr));
    // The switch maximises the window; it has to be a normal one before it can be given a size and
    // a place.
    f.host->showNormal();
    // A frame 1000 pixels wide at left 100 and top 50.
    const int frameWidth = f.host->frameGeometry().width() - f.host->width();
    // resize sets the size without the frame, while move places the frame, so the frame's width is
    // taken off to make the outside exactly 1000.
    f.host->resize(1000 - frameWidth, 700);
    f.host->move(100, 50);
    QTRY_COMPARE(f.host->frameGeometry().topLeft(), QPoint(100, 50));
    QCOMPARE(f.host->frameGeometry().width(), 1000);
    auto *bar = f.host->findChild<QWidget *>(QStringLiteral("trovaAutoReturnBar"));
    QVERIFY(bar);
    // The bar is centred on the frame, 100 + (1000 - 202) / 2 = 499, and sits 12 pixels below its
    // top, 50 + 12 = 62. As a tool window it has its position in screen coordinates, although the
    // host is its parent.
    QTRY_COMPARE(bar->pos(), QPoint(499, 62));
    QCOMPARE(bar->size(), QSize(202, 34));
    QVERIFY(bar->windowFlags().testFlag(Qt::Tool) && bar->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(bar->isVisible());

    auto *button = bar->findChild<QPushButton *>(QStringLiteral("trovaAutoReturnButton"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("TROVA DUDA"));
    QCOMPARE(button->toolTip(), QStringLiteral("返回 TROVA DUDA（Ctrl+Tab）"));
    QSignalSpy back(f.service.data(), &TrovaAutoProjectOpenService::returnToAutoRequested);
    // The button merely asks; the bar disappears with the actual switch made below.
    button->click();
    QCOMPARE(back.count(), 1);

    QVERIFY(f.service->switchPlatform(false, nullptr));
    QVERIFY(!bar->isVisible());
}

void TestPlatformSwitch::closingCompatWindowQuitsButMinimisingDoesNot()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    QVERIFY(f.service->switchPlatform(true, nullptr));
    // What the window system sends when the user minimises the window.
    QVERIFY(!quitsWhile([&f] {
        // A hide event marked as spontaneous comes from the window system and must not count as
        // the user closing the window.
        QHideEvent hide;
        QSpontaneKeyEvent::setSpontaneous(&hide);
        // sendEvent would clear the mark; notify keeps it.
        qApp->notify(f.host, &hide);
    }));
    QVERIFY(!quitsWhile([&f] { f.host->showMinimized(); }));
    QVERIFY(quitsWhile([&f] { f.host->close(); }));

    // Back in the workbench, hiding the host is the workbench's own doing.
    f.host->showMaximized();
    QVERIFY(f.service->switchPlatform(false, nullptr));
    QVERIFY(!f.host->isVisible());
    // The host is shown first because hiding a hidden window does nothing and the check would then
    // prove nothing.
    QVERIFY(!quitsWhile([&f] { f.host->show(); f.host->hide(); }));
}

void TestPlatformSwitch::ctrlTabFromBothWindows()
{
    HostLinkFixture f;
    QSignalSpy toggles(f.service.data(), &TrovaAutoProjectOpenService::platformToggleRequested);
    f.shell->show();
    QVERIFY(QTest::qWaitForWindowActive(f.shell.data()));
    QTest::keyClick(f.shell.data(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(toggles.count(), 1);
    // Adopting the host again adds no second shortcut or relay.
    f.service->attachHost();
    // A second shortcut on the same keys would make them ambiguous, and a second relay would
    // double the signal, so both are counted after the repeated attach.
    QCOMPARE(f.host->findChildren<QShortcut *>().size(), 1);
    QSignalSpy openStarted(f.service.data(), &TrovaAutoProjectOpenService::workspaceNetworkOpenStarted);
    emit f.host->signalAutoOpenNetFileSelected();
    QCOMPARE(openStarted.count(), 1);
    QVERIFY(f.openProject());
    QVERIFY(f.service->switchPlatform(true, nullptr));
    QVERIFY(QTest::qWaitForWindowActive(f.host));
    QTest::keyClick(f.host, Qt::Key_Tab, Qt::ControlModifier);
    // One press in each window adds up to 2. The signal is a request, which is why the test
    // switches by itself in between.
    QCOMPARE(toggles.count(), 2);
}

void TestPlatformSwitch::shutdownOrder()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    // Asking for the side that is already in front succeeds. The trip there and back that follows
    // leaves a return bar whose fate can be checked.
    QVERIFY(f.service->switchPlatform(false, nullptr));
    QVERIFY(f.service->switchPlatform(true, nullptr));
    QVERIFY(f.service->switchPlatform(false, nullptr));
    // f.host is a plain pointer and dangles after the shutdown; the QPointers turn null when their
    // objects are deleted, which is what is tested.
    QPointer<ScriptedHostWindow> host = f.host;
    QPointer<QWidget> bar = f.host->findChild<QWidget *>(QStringLiteral("trovaAutoReturnBar"));
    QVERIFY(bar);
    f.host->journal.clear();
    QStringList calls;
    // The host's journal is destroyed with it, so it is passed on to this list, which must outlive
    // the host.
    f.host->journalAfterDeletion = &calls;
    MessageCapture messages;
    QVERIFY(f.service->shutdownProjectService());
    QVERIFY(host.isNull());
    QCOMPARE(hostCalls(calls),
             (QStringList{"runtimeSnapshot", "restore"}));
    QVERIFY(bar.isNull());
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA shutdown:")),
             (QStringList{"TROVA DUDA shutdown: project service begin",
                          "TROVA DUDA shutdown: GraphicsView restored, deleting TROVA window",
                          "TROVA DUDA shutdown: project service complete"}));
    QVERIFY(!f.service->currentSnapshot().valid);
    // Once down, it stays down without asking anyone.
    QVERIFY(f.service->shutdownProjectService());
    // With the host gone there is nothing left to wait for, so an evaluation cannot hold up the
    // closing.
    QVERIFY(!f.service->evaluationPendingForClose());
}

void TestPlatformSwitch::shutdownStopsRunningSimulation_data()
{
    // The column holds the runtime state's key, so one test body covers a running and a paused
    // simulation.
    QTest::addColumn<QString>("state");
    QTest::newRow("running") << "simulationRunning";
    QTest::newRow("paused") << "simulationPaused";
}

void TestPlatformSwitch::shutdownStopsRunningSimulation()
{
    QFETCH(QString, state);
    HostLinkFixture f;
    QVERIFY(f.openProject());
    f.host->runtimeState = {{state, true}};
    // A handler is used because the state has to change with the command: the service asks again
    // after the stop and goes on when it finds nothing running.
    f.host->handlers.insert(QStringLiteral("sim.stop"), [&f](const QVariantMap &) {
        f.host->runtimeState.clear();
        return QVariantMap{{"success", true}};
    });
    QStringList calls;
    f.host->journalAfterDeletion = &calls;
    QVERIFY(f.service->shutdownProjectService());
    QCOMPARE(hostCalls(calls),
             (QStringList{"runtimeSnapshot", "command:sim.stop", "runtimeSnapshot", "restore"}));
}

void TestPlatformSwitch::shutdownAbortsWhenHostKeepsRunning()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    f.host->runtimeState = {{"simulationRunning", true}};
    // The stop is refused and the state stays as it is, so the second look still finds a running
    // simulation and the shutdown returns false.
    f.host->answers.insert(QStringLiteral("sim.stop"), {{"success", false}, {"message", "停不下来"}});
    MessageCapture messages;
    QVERIFY(!f.service->shutdownProjectService());
    QCOMPARE(hostCalls(f.host), (QStringList{"runtimeSnapshot", "command:sim.stop", "runtimeSnapshot"}));
    QCOMPARE(messages.of(QtCriticalMsg),
             QStringList{"TROVA DUDA failed to stop simulation before shutdown: 停不下来"});
    // Nothing was taken from the host: the view stays embedded.
    QVERIFY(f.canvas()->hasGraphicsView());
    QVERIFY(!f.host->holdsView());
}

void TestPlatformSwitch::shutdownWithoutProjectChecksNothing()
{
    HostLinkFixture f;
    QStringList calls;
    f.host->journalAfterDeletion = &calls;
    QVERIFY(f.service->shutdownProjectService());
    // The whole journal is compared, unfiltered: without a project there is not even a question
    // about the runtime state, just the return of the view.
    QCOMPARE(calls, QStringList{"restore"});
}

void TestPlatformSwitch::evaluationCloseGate()
{
    HostLinkFixture f;
    f.host->evaluationPending = true;
    QVERIFY(f.service->evaluationPendingForClose());
    // A service without a host reports no pending evaluation, and does so silently, since this is
    // a normal state when closing.
    TrovaAutoProjectOpenService noHost(nullptr, nullptr);
    MessageCapture messages;
    QVERIFY(!noHost.evaluationPendingForClose());
    QVERIFY(messages.messages.isEmpty());
}

// These tests show real windows and send keys, so they need the full application object and a
// platform with windows that can become active.
QTEST_MAIN(TestPlatformSwitch)
#include "tst_platformswitch.moc"
