#include "TrovaAutoNativeCanvasHost.h"
#include "WorkbenchEditingFixture.h"

#include <QGraphicsView>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <utility>

// The whole workbench on a real X display under a window manager, driven as
// a user drives it: clicks and keys through the X server, and a pause
// between the click and the first key as people make. Each case runs ten
// times for each pause; CTest runs each case and pause as a test of its own.
class TestTypingOnScreen : public WorkbenchEditingFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void renameSavesWhatWasTyped_data() { addPauses(); }
    void renameSavesWhatWasTyped();
    void newSceneNameTakesTheKeys_data() { addPauses(); }
    void newSceneNameTakesTheKeys();
    void cardFieldsTakeTheKeys_data() { addPauses(); }
    void cardFieldsTakeTheKeys();
    void cardFieldTabbedIntoReplacesItsValue_data() { addPauses(); }
    void cardFieldTabbedIntoReplacesItsValue();
    void runMenuFollowsThePointer_data() { addPauses(); }
    void runMenuFollowsThePointer();
    void startDialogByKeyboard_data() { addPauses(); }
    void startDialogByKeyboard();
    void messagesLeaveTheLibraryUsable_data() { addPauses(); }
    void messagesLeaveTheLibraryUsable();
    void comboEntryTakesTheClick_data() { addPauses(); }
    void comboEntryTakesTheClick();
    void startDialogEntriesTakeTheClick_data() { addPauses(); }
    void startDialogEntriesTakeTheClick();
    void otherWindowTakesTheKeys_data() { addPauses(); }
    void otherWindowTakesTheKeys();

private:
    static void addPauses();
    QQuickItem *row(const QString &name) const;
    // Clicks the scene's row and waits until it is the selected scene and its
// loading has finished.
    bool select(const QString &name);
    // Clicks into the card field and waits for its caret.
    bool clickInto(const char *field, int pauseMs);
    bool hasCaret(const char *field) const;
    // Waypoint speeds typed into fields clicked into, each after Ctrl+A,
    // and a stop time into one tabbed into, after Ctrl+A where
    // `selectTabbedFirst`.
    void typeIntoCardFields(int pauseMs, bool selectTabbedFirst);
};

namespace {

constexpr int Tries = 10;

bool click(QPoint global, int count = 1)
{
    QStringList action{QStringLiteral("click")};
    if (count > 1)
        action << QStringLiteral("--repeat") << QString::number(count) << QStringLiteral("--delay")
               << QStringLiteral("80");
    return xdotoolAt(global, action << QStringLiteral("1"));
}

// Clicks until the page took the click, as a user clicks again where it
// was still busy.
bool clickUntil(QPoint global, const std::function<bool()> &taken)
{
    for (int tries = 0; tries < 2; ++tries) {
        if (!click(global))
            return false;
        if (QTest::qWaitFor(taken, OnScreenClickTakenMs))
            return true;
    }
    return false;
}

bool movePointer(QPoint global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// What xdotool writes, trimmed; empty where it fails.
QByteArray xdotoolOutput(const QStringList &arguments)
{
    QByteArray output;
    return runTool(QStringLiteral("xdotool"), arguments, 5000, &output) ? output.trimmed() : QByteArray();
}

// Where the keys go now, for the failure messages.
QString keyboardState(const QString &tried)
{
    const auto name = [](const QObject *object) {
        return object ? QStringLiteral("%1 \"%2\"").arg(QLatin1String(object->metaObject()->className()),
                                                         object->objectName())
                      : QStringLiteral("none");
    };
    return QStringLiteral("%1; keys with window %2, object %3, widget %4")
        .arg(tried, name(QGuiApplication::focusWindow()), name(QGuiApplication::focusObject()),
             name(QApplication::focusWidget()));
}

} // namespace

void TestTypingOnScreen::addPauses()
{
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("0.3s") << 300;
    QTest::newRow("1s") << 1000;
    QTest::newRow("2s") << 2000;
    QTest::newRow("3s") << 3000;
}

void TestTypingOnScreen::initTestCase()
{
    SKIP_WITHOUT_XDOTOOL();
    if (!windowManagerRuns())
        QSKIP("no window manager runs on the display (scripts/install-deps.sh installs openbox and fluxbox)");
    QVERIFY(openWorkbench());
}

void TestTypingOnScreen::cleanupTestCase()
{
    QVERIFY(closeOpenWorkbench());
}

QQuickItem *TestTypingOnScreen::row(const QString &name) const
{
    return findItem(mQuick->rootObject(), "name", name);
}

bool TestTypingOnScreen::select(const QString &name)
{
    TrovaAutoNativeCanvasHost *canvas = findShell()->nativeCanvasHost();
    // The page took the click once it names the scene or loads one.
    const auto taken = [this, name] {
        return mWorkspace->currentSceneName() == name || item(QStringLiteral("sceneLoadingOverlay"));
    };
    const auto settled = [this, canvas] {
        return !item(QStringLiteral("sceneLoadingOverlay")) && canvas->isVisible();
    };
    // A click the page did not take yet (it was still busy) is made again,
    // as a user would; one it took is waited for however long the loading
    // takes on a busy machine. So is one that met another row, as the list
    // still moved with a window the window manager was still placing.
    for (int click = 0; click < 3; ++click) {
        QQuickItem *sceneRow = row(name);
        if (!sceneRow || !::click(centreOf(sceneRow)))
            return false;
        if (!QTest::qWaitFor(taken, OnScreenClickTakenMs))
            continue;
        if (!QTest::qWaitFor(settled, 120000))
            return false;
        if (mWorkspace->currentSceneName() == name)
            return true;
    }
    return false;
}

bool TestTypingOnScreen::hasCaret(const char *field) const
{
    QQuickItem *input = fieldInput(item(QLatin1String(field)));
    return input && input->hasActiveFocus();
}

bool TestTypingOnScreen::clickInto(const char *field, int pauseMs)
{
    // A user types once the caret shows, and clicks again where the page
    // was still busy and did not take the click.
    for (int click = 0; click < 2; ++click) {
        QQuickItem *input = fieldInput(item(QLatin1String(field)));
        if (!input || !input->isVisible() || !::click(centreOf(input)))
            return false;
        QTest::qWait(pauseMs);
        if (QTest::qWaitFor([this, field] { return hasCaret(field); }, 2000))
            return true;
    }
    return false;
}

// A scene not loaded yet, renamed in place after the network had the keys:
// the name saved is the name typed, and no key reaches a shortcut.
void TestTypingOnScreen::renameSavesWhatWasTyped()
{
    QFETCH(int, pauseMs);
    QStringList names{QStringLiteral("Cut-in"), QStringLiteral("Emergency brake")};
    const int shortcuts = shortcutsRun();
    for (int i = 0; i < Tries; ++i) {
        const int target = i % 2;
        const QString typed = QStringLiteral("Fast cut-in %1 %2").arg(QTest::currentDataTag()).arg(i);
        const QString tried = QStringLiteral("try %1: %2").arg(i + 1).arg(typed);
        // The scene renamed last has loaded.
        QTRY_VERIFY2_WITH_TIMEOUT(sceneLoadSettled(mQuick->rootObject()), qPrintable(tried), OnScreenSettleMs);
        QVERIFY2(clickUntil(mView->viewport()->mapToGlobal(mView->viewport()->rect().center()),
                            [this] { return mView->viewport()->hasFocus(); }),
                 qPrintable(keyboardState(tried)));
        QQuickItem *sceneRow = row(names.at(target));
        QVERIFY2(sceneRow, qPrintable(tried));
        QVERIFY(click(centreOf(sceneRow), 2));
        QTest::qWait(pauseMs);
        QVERIFY(typeText(typed));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY2_WITH_TIMEOUT(row(typed), qPrintable(keyboardState(tried)), OnScreenSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(mWorkspace->currentSceneName(), typed, OnScreenSettleMs);
        QVERIFY2(!item(QStringLiteral("sceneRenameField")), qPrintable(tried));
        QCOMPARE(shortcutsRun(), shortcuts);
        QCOMPARE(mWorkspace->simulationState(), QStringLiteral("SimIdle"));
        names[target] = typed;
    }
}

// The name field of "新建场景", clicked and typed into.
void TestTypingOnScreen::newSceneNameTakesTheKeys()
{
    QFETCH(int, pauseMs);
    QQuickItem *newScene = item(QStringLiteral("sceneAction_new"));
    QVERIFY(newScene);
    const int shortcuts = shortcutsRun();
    for (int i = 0; i < Tries; ++i) {
        const QString typed = QStringLiteral("Fresh scene %1").arg(i);
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY(click(centreOf(newScene)));
        QQuickItem *field = nullptr;
        // The dialog shows over the canvas once the network has stepped aside.
        QTRY_VERIFY2_WITH_TIMEOUT((field = item(QStringLiteral("sceneNameField"))) && field->hasActiveFocus()
                         && !findShell()->nativeCanvasHost()->isVisible(),
                     qPrintable(tried), OnScreenSettleMs);
        QVERIFY(click(centreOf(field)));
        QTest::qWait(pauseMs);
        QVERIFY(typeText(typed));
        QTRY_VERIFY2_WITH_TIMEOUT(field->property("text").toString() == typed,
                                  qPrintable(keyboardState(tried + QStringLiteral(": ") + field->property("text").toString())), OnScreenSettleMs);
        QVERIFY2(item(QStringLiteral("sceneNameCreateButton"))->isEnabled(), qPrintable(tried));
        QCOMPARE(shortcutsRun(), shortcuts);
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY2_WITH_TIMEOUT(!field->isVisible(), qPrintable(tried), OnScreenSettleMs);
    }
}

// Waypoint fields of the ego card, each clicked or tabbed into right after
// a scene load or another field's edit.
void TestTypingOnScreen::cardFieldsTakeTheKeys()
{
    QFETCH(int, pauseMs);
    typeIntoCardFields(pauseMs, true);
}

// A card field tabbed into has its value selected: the number typed
// replaces it, as in any desktop form.
void TestTypingOnScreen::cardFieldTabbedIntoReplacesItsValue()
{
    QFETCH(int, pauseMs);
    typeIntoCardFields(pauseMs, false);
}

void TestTypingOnScreen::typeIntoCardFields(int pauseMs, bool selectTabbedFirst)
{
    const auto selectAll = [] { return key(QStringLiteral("ctrl+a")); };
    const QStringList scenes{QStringLiteral("Cut-in"), QStringLiteral("Emergency brake")};
    const int shortcuts = shortcutsRun();
    for (int i = 0; i < Tries; ++i) {
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY2(select(scenes.at(i % 2)), qPrintable(tried));
        QTRY_VERIFY2_WITH_TIMEOUT(fieldInput(item(QStringLiteral("waypointSpeed_0"))), qPrintable(tried), OnScreenSettleMs);
        const QString speeds[] = {QString::number(21 + i), QString::number(41 + i)};
        const QString stop = QString::number(1 + i);

        QVERIFY2(clickInto("waypointSpeed_0", pauseMs), qPrintable(keyboardState(tried)));
        QVERIFY(selectAll());
        QVERIFY(typeText(speeds[0]));
        QVERIFY2(clickInto("waypointSpeed_1", pauseMs), qPrintable(keyboardState(tried)));
        QVERIFY(selectAll());
        QVERIFY(typeText(speeds[1]));
        QVERIFY(key(QStringLiteral("Tab")));
        QTest::qWait(pauseMs);
        QTRY_VERIFY2_WITH_TIMEOUT(hasCaret("waypointStop_1"), qPrintable(keyboardState(tried)), OnScreenSettleMs);
        QVERIFY(!selectTabbedFirst || selectAll());
        QVERIFY(typeText(stop));
        QVERIFY(key(QStringLiteral("Return")));

        // Each field shows the value its card holds, as the host took it.
        const auto shown = [this](const char *field) {
            QQuickItem *input = fieldInput(item(QLatin1String(field)));
            return input ? input->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shown("waypointStop_1"), stop + QStringLiteral(".00"), OnScreenSettleMs);
        QCOMPARE(shown("waypointSpeed_0"), speeds[0] + QStringLiteral(".00"));
        QCOMPARE(shown("waypointSpeed_1"), speeds[1] + QStringLiteral(".00"));
        QCOMPARE(shortcutsRun(), shortcuts);
        QVERIFY(mWorkspace->discardCurrentSceneChanges());
    }
}

// Pointing at "开始仿真" opens its menu; a click on its arrow then, as a
// user who pointed there makes, keeps it open; the pointer moved straight
// down onto an entry keeps it open and chooses there.
void TestTypingOnScreen::runMenuFollowsThePointer()
{
    QFETCH(int, pauseMs);
    QVERIFY(select(QStringLiteral("Cut-in")));
    QQuickItem *tool = item(QStringLiteral("ribbonTool_start"));
    QQuickWindow *menu = findToolWindow(QStringLiteral("runModeMenu"));
    QVERIFY(tool && menu);
    const QPoint away = mView->viewport()->mapToGlobal(mView->viewport()->rect().center());
    for (int i = 0; i < Tries; ++i) {
        const QString mode = i % 2 == 0 ? QStringLiteral("live") : QStringLiteral("preview");
        const QString tried = QStringLiteral("try %1 (%2)").arg(i + 1).arg(mode);
        QVERIFY(movePointer(away));
        QTRY_VERIFY2_WITH_TIMEOUT(!menu->isVisible(), qPrintable(tried), OnScreenSettleMs);
        const QPoint onTool = centreOf(tool);
        QVERIFY(movePointer(onTool));
        QTRY_VERIFY2_WITH_TIMEOUT(menu->isVisible() && menu->isExposed(), qPrintable(tried), OnScreenSettleMs);
        QTest::qWait(pauseMs);
        if (i % 2 == 1) {
            const QRectF arrow = tool->property("arrowBox").toRectF();
            QVERIFY(click(tool->mapToGlobal(arrow.center()).toPoint()));
            QTest::qWait(300);
            QVERIFY2(menu->isVisible(), qPrintable(tried));
            QVERIFY(movePointer(onTool));
        }
        QQuickItem *entry = findItem(menu->contentItem(), "objectName", QStringLiteral("ribbonMenuEntry_") + mode);
        QVERIFY(entry);
        const QPoint onEntry(qBound(menu->x() + 8, onTool.x(), menu->x() + menu->width() - 8), centreOf(entry).y());
        for (int step = 1; step <= 4; ++step) {
            QVERIFY(movePointer(QPoint(onTool.x(), onTool.y() + (onEntry.y() - onTool.y()) * step / 4)));
            QTest::qWait(20);
        }
        QVERIFY(movePointer(onEntry));
        // Three times the time the menu takes to close once left.
        QTest::qWait(540);
        QVERIFY2(menu->isVisible(), qPrintable(tried));
        QVERIFY(click(onEntry));
        QTRY_COMPARE_WITH_TIMEOUT(mWorkspace->simulationMode(), mode, OnScreenSettleMs);
        QTRY_VERIFY2_WITH_TIMEOUT(!menu->isVisible(), qPrintable(tried), OnScreenSettleMs);
    }
}

// "被测车辆选择" from the keyboard alone: Tab goes round its controls, the
// vehicle box among them, and a key on "取消" closes it.
void TestTypingOnScreen::startDialogByKeyboard()
{
    QFETCH(int, pauseMs);
    QVERIFY(select(QStringLiteral("Cut-in")));
    QVERIFY(mWorkspace->setSimulationMode(QStringLiteral("preview")));
    QQuickItem *start = item(QStringLiteral("ribbonTool_start"));
    QVERIFY(start);
    const QStringList order{QStringLiteral("startDialogChoice_0"), QStringLiteral("startDialogConfigButton"),
                            QStringLiteral("startDialogCancelButton"), QStringLiteral("startDialogStartButton")};
    const auto focused = [this] {
        QQuickItem *focusItem = mQuick->activeFocusItem();
        return focusItem ? focusItem->objectName() : QString();
    };
    // Tab, and the control that has the keys then.
    const auto tab = [this, &focused]() -> QString {
        QQuickItem *before = mQuick->activeFocusItem();
        if (!key(QStringLiteral("Tab")) || !QTest::qWaitFor([this, before] {
                return mQuick->activeFocusItem() != before;
            }, 5000))
            return QString();
        return focused();
    };
    for (int i = 0; i < Tries; ++i) {
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY(click(centreOf(start)));
        QQuickItem *choice = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((choice = item(order.first())) && choice->isVisible(), qPrintable(tried), OnScreenSettleMs);
        QTest::qWait(pauseMs);
        // The dialog keeps the control it had the keys at when it opens
        // again: Tab goes to the vehicle box first, then round once.
        for (int step = 0; step < order.size() && focused() != order.first(); ++step) {
            const QString reached = tab();
            QVERIFY2(order.contains(reached), qPrintable(tried + QStringLiteral(": ") + reached));
        }
        QCOMPARE(focused(), order.first());
        for (int step = 1; step <= order.size(); ++step)
            QCOMPARE(tab(), order.at(step % order.size()));
        QCOMPARE(tab(), order.at(1));
        QCOMPARE(tab(), order.at(2));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY2_WITH_TIMEOUT(!choice->isVisible(), qPrintable(tried), OnScreenSettleMs);
        QCOMPARE(mWorkspace->simulationState(), QStringLiteral("SimIdle"));
    }
}

// The canvas's message lies over the canvas, never over the library's
// buttons, which stay clickable while it shows.
void TestTypingOnScreen::messagesLeaveTheLibraryUsable()
{
    QFETCH(int, pauseMs);
    TrovaAutoShellWindow *shell = findShell();
    QQuickWindow *toast = findToolWindow(QStringLiteral("canvasToastWindow"));
    QVERIFY(toast);
    // A message ("场景加载成功") shown in the maximised window, then the
    // window back at its normal size: the next messages show at another place.
    QVERIFY(select(QStringLiteral("Emergency brake")));
    QTRY_VERIFY_WITH_TIMEOUT(toast->isVisible(), OnScreenSettleMs);
    QTRY_VERIFY_WITH_TIMEOUT(!toast->isVisible(), OnScreenSettleMs);
    shell->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!shell->isMaximized(), OnScreenSettleMs);
    QTRY_COMPARE_WITH_TIMEOUT(qRound(mQuick->rootObject()->width()), shell->width(), OnScreenSettleMs);
    QTest::qWait(500);
    QVERIFY(select(QStringLiteral("Cut-in")));
    QTRY_VERIFY_WITH_TIMEOUT(!toast->isVisible(), OnScreenSettleMs);
    QQuickItem *trigger = item(QStringLiteral("ribbonTool_trigger"));
    QQuickItem *newScene = item(QStringLiteral("sceneAction_new"));
    QQuickItem *canvas = item(QStringLiteral("nativeCanvasRect"));
    QVERIFY(trigger && newScene && canvas);
    for (int i = 0; i < Tries; ++i) {
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY(click(centreOf(trigger)));
        QTRY_VERIFY2_WITH_TIMEOUT(toast->isVisible(), qPrintable(tried), OnScreenSettleMs);
        QTest::qWait(qMin(pauseMs, 1500));
        const QRect message = onScreen(toast->winId());
        const QRect canvasArea = globalRect(canvas);
        QVERIFY2(canvasArea.contains(message.center()),
                 qPrintable(QStringLiteral("%1: message at %2,%3 %4x%5, canvas at %6,%7 %8x%9")
                                .arg(tried)
                                .arg(message.x()).arg(message.y()).arg(message.width()).arg(message.height())
                                .arg(canvasArea.x()).arg(canvasArea.y()).arg(canvasArea.width())
                                .arg(canvasArea.height())));
        QVERIFY2(!message.intersects(globalRect(newScene)), qPrintable(tried));
        QVERIFY(click(centreOf(newScene)));
        QQuickItem *field = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((field = item(QStringLiteral("sceneNameField"))) && field->hasActiveFocus(), qPrintable(tried), OnScreenSettleMs);
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY2_WITH_TIMEOUT(!field->isVisible(), qPrintable(tried), OnScreenSettleMs);
        QTest::qWait(qMax(0, pauseMs - 1500));
    }
}

// A click on an entry of a card's list chooses that entry, and nothing
// under the list takes the click.
void TestTypingOnScreen::comboEntryTakesTheClick()
{
    QFETCH(int, pauseMs);
    QVERIFY(select(QStringLiteral("Cut-in")));
    QQuickItem *choice = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((choice = item(QStringLiteral("egoInteractionChoice"))) && choice->isVisible(), OnScreenSettleMs);
    auto *combo = choice->property("combo").value<QQuickItem *>();
    QQuickItem *forcePass = item(QStringLiteral("forcePassSwitch"));
    QVERIFY(combo && forcePass);
    const bool forced = forcePass->property("checked").toBool();
    auto *popup = combo->property("popup").value<QObject *>();
    QVERIFY(popup);
    for (int i = 0; i < Tries; ++i) {
        const int wanted = 1 - combo->property("currentIndex").toInt();
        const QString tried = QStringLiteral("try %1 (entry %2)").arg(i + 1).arg(wanted);
        QVERIFY(click(centreOf(combo)));
        QTRY_VERIFY2_WITH_TIMEOUT(popup->property("opened").toBool(), qPrintable(keyboardState(tried)), OnScreenSettleMs);
        QTest::qWait(pauseMs);
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *entry = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT(list && (entry = findItem(list, "text", combo->property("model").toStringList().at(wanted))),
                     qPrintable(tried), OnScreenSettleMs);
        QVERIFY(click(centreOf(entry)));
        QTRY_COMPARE_WITH_TIMEOUT(combo->property("currentIndex").toInt(), wanted, OnScreenSettleMs);
        QTRY_VERIFY2_WITH_TIMEOUT(!popup->property("visible").toBool(), qPrintable(tried), OnScreenSettleMs);
        QTest::qWait(300);
        QVERIFY2(forcePass->property("checked").toBool() == forced, qPrintable(tried));
    }
    QVERIFY(mWorkspace->discardCurrentSceneChanges());
}

// Every entry of the vehicle box of "被测车辆选择", the last as well,
// takes a click, and the dialog stays open for the start.
void TestTypingOnScreen::startDialogEntriesTakeTheClick()
{
    QFETCH(int, pauseMs);
    QVERIFY(select(QStringLiteral("Cut-in")));
    QVERIFY(mWorkspace->setSimulationMode(QStringLiteral("preview")));
    QQuickItem *start = item(QStringLiteral("ribbonTool_start"));
    QVERIFY(start);
    QVERIFY(click(centreOf(start)));
    QQuickItem *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = item(QStringLiteral("startDialogChoice_0"))) && box->isVisible(), OnScreenSettleMs);
    // A user clicks once the dialog has come to rest.
    QPoint settled;
    QTRY_VERIFY_WITH_TIMEOUT(std::exchange(settled, centreOf(box)) == centreOf(box)
                && (QTest::qWait(200), settled == centreOf(box)), OnScreenSettleMs);
    auto *popup = box->property("popup").value<QObject *>();
    const int entries = box->property("count").toInt();
    QVERIFY(popup && entries > 0);
    for (int i = 0; i < Tries; ++i) {
        const int wanted = entries - 1 - i % entries;
        const QString tried = QStringLiteral("try %1 (entry %2 of %3)").arg(i + 1).arg(wanted + 1).arg(entries);
        QVERIFY(click(centreOf(box)));
        QTRY_VERIFY2_WITH_TIMEOUT(popup->property("opened").toBool(), qPrintable(keyboardState(tried)), OnScreenSettleMs);
        QTest::qWait(pauseMs);
        auto *list = qobject_cast<QQuickItem *>(popup->property("contentItem").value<QObject *>());
        QQuickItem *entry = nullptr;
        QVERIFY(list && QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                                  Q_ARG(int, wanted)));
        QVERIFY2(entry, qPrintable(tried));
        // Within the window, where a user can click it.
        QVERIFY2(QRect(QPoint(0, 0), mQuick->size()).contains(mQuick->mapFromGlobal(centreOf(entry))),
                 qPrintable(tried));
        QVERIFY(click(centreOf(entry)));
        QTRY_VERIFY2_WITH_TIMEOUT(!popup->property("visible").toBool(), qPrintable(tried), OnScreenSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(box->property("currentIndex").toInt(), wanted, OnScreenSettleMs);
        QVERIFY2(box->isVisible(), qPrintable(tried));
        QCOMPARE(mWorkspace->simulationState(), QStringLiteral("SimIdle"));
    }
    QVERIFY(click(centreOf(item(QStringLiteral("startDialogCancelButton")))));
    QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), OnScreenSettleMs);
}

// Another application made active, by Alt+Tab or as a task bar does, takes
// the keys typed then; a click back into a field gives them to the
// workbench again.
void TestTypingOnScreen::otherWindowTakesTheKeys()
{
    QFETCH(int, pauseMs);
    QVERIFY(select(QStringLiteral("Cut-in")));
    QTRY_VERIFY_WITH_TIMEOUT(fieldInput(item(QStringLiteral("waypointSpeed_0"))), OnScreenSettleMs);
    // Another X client that reports the keys it gets.
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    // Line by line, as a terminal would read it.
    other.start(QStringLiteral("stdbuf"),
                {QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-event"), QStringLiteral("keyboard"),
                 QStringLiteral("-name"), QStringLiteral("otherApplication"), QStringLiteral("-geometry"),
                 QStringLiteral("300x150+650+300")});
    QVERIFY(other.waitForStarted());
    const auto focusedClient = [] { return xdotoolOutput({QStringLiteral("getwindowfocus")}); };
    QByteArray otherWindow;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(otherWindow = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--name"),
                                       QStringLiteral("^otherApplication$")}).split('\n').value(0))
             .isEmpty(),
        10000);
    const auto shown = [this] {
        QQuickItem *input = fieldInput(item(QStringLiteral("waypointSpeed_0")));
        return input ? input->property("text").toString() : QString();
    };
    for (int i = 0; i < Tries; ++i) {
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY2(clickInto("waypointSpeed_0", pauseMs), qPrintable(keyboardState(tried)));
        const QString before = shown();
        if (i % 2 == 0)
            QVERIFY(key(QStringLiteral("alt+Tab")));
        else
            QVERIFY(xdotool({QStringLiteral("windowactivate"), QString::fromLatin1(otherWindow)}));
        QTRY_VERIFY2_WITH_TIMEOUT(focusedClient() == otherWindow, qPrintable(keyboardState(tried)), OnScreenSettleMs);
        QTest::qWait(pauseMs);
        other.readAll();
        QVERIFY(typeText(QStringLiteral("7")));
        QByteArray reported;
        QTRY_VERIFY2_WITH_TIMEOUT((reported += other.readAll()).contains("keysym 0x37, 7"),
                     qPrintable(keyboardState(tried + QStringLiteral(": the other window took no keys"))), OnScreenSettleMs);
        QCOMPARE(focusedClient(), otherWindow);
        QVERIFY2(shown() == before, qPrintable(tried + QStringLiteral(": ") + shown()));

        const QString speed = QString::number(21 + i);
        QVERIFY2(clickInto("waypointSpeed_0", pauseMs), qPrintable(keyboardState(tried)));
        QVERIFY(key(QStringLiteral("ctrl+a")));
        QVERIFY(typeText(speed));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(shown(), speed + QStringLiteral(".00"), OnScreenSettleMs);
    }
    other.kill();
    other.waitForFinished();
    QVERIFY(mWorkspace->discardCurrentSceneChanges());
}

QTEST_MAIN(TestTypingOnScreen)
#include "tst_typingonscreen.moc"
