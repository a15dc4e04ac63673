/*
 * Sends made-up mouse, key and focus events to the viewport of a canvas and checks the signals
 * that come out, together with scroll positions, cursor shapes and drawn layers. A typical test
 * builds its own CanvasFixture, puts the canvas into a mode through its setters, starts a
 * CanvasSignalLog, sends events and compares log.take() with the expected texts. The log is
 * started after the setup so that the list begins with the events under test, and a second take()
 * returns just what came since the first. Positions given to f.at() are workbench coordinates,
 * whose y runs opposite to the scene's, so several expected values have y negated. The tests share
 * nothing but the temporary log folder.
 */
#include "CanvasFixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

namespace {

// The event is delivered synchronously by sendEvent, so it can live on the stack and its effects
// are there when the call returns. As in real Qt input, button is the one that changed and buttons
// are those held afterwards: a press carries the button in both, a move has NoButton with the
// button held, a release has the button with NoButton held.
void sendMouse(QWidget *viewport, QEvent::Type type, const QPoint &position, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, position, viewport->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// Press and release at the same spot with no move between them, so the canvas sees no distance
// that could count as a drag.
void click(QWidget *viewport, const QPoint &position, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(viewport, QEvent::MouseButtonPress, position, button, button, modifiers);
    sendMouse(viewport, QEvent::MouseButtonRelease, position, button, Qt::NoButton, modifiers);
}

// Goes through the midpoint before the end, so the handler gets two moves and has to add up
// partial steps correctly: a drag by (40, 30) arrives as two steps of (20, 15).
void drag(QWidget *viewport, const QPoint &from, const QPoint &to, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(viewport, QEvent::MouseButtonPress, from, button, button, modifiers);
    sendMouse(viewport, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

// The key presses that reach the view past the canvas's filter.
class PassedKeys : public QObject
{
public:
    // Key codes in the order they arrived; a key the canvas's filter consumes is missing here.
    QList<int> keys;

protected:
    // Works only if installed on the viewport before the canvas's filter, because Qt runs the
    // filter installed last first. This one then sees what the other let through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        // Returning false hands the event on to the viewport, so recording does not change what
        // happens to it.
        return false;
    }
};

// Builds the list of x and y maps that setRouteDraft and routeGeometry take. The y values stay as
// given, in workbench coordinates.
QVariantList points(const QVector<QPointF> &workbenchPoints)
{
    QVariantList list;
    for (const QPointF &point : workbenchPoints)
        list << QVariantMap{{"x", point.x()}, {"y", point.y()}};
    return list;
}

// A trajectory draft from (0, 0) to (100, 0) whose first point has a
// control point at (30, 0).
QVariantList curvedTrajectoryDraft()
{
    // Only the first point has a control, and only an outgoing one, so the draft offers two kinds
    // of handle to grab: the control point at (30, 0) and the last point at (100, 0).
    return {QVariantMap{
                {"x", 0}, {"y", 0}, {"hasOutgoingControl", true}, {"outgoingControlX", 30}, {"outgoingControlY", 0}},
            QVariantMap{{"x", 100}, {"y", 0}}};
}

// A diagonal trajectory route with a trigger, a lane route, an obstacle of
// the scene and a non-motor route with a trigger.
QVariantList selectionRoutes()
{
    // The routes lie far enough apart that a click on one is not near another, and they differ in
    // kind, level and trigger. That lets a test tell from the id alone which rule let a route be
    // selected or kept it out.
    return {routeItem(10, "motor", "trajectory", {{0, 0}, {100, 100}}, {{"hasTrigger", true}}),
            routeItem(11, "motor", "lane", {{0, -50}, {100, -50}}),
            routeItem(12, "obstacle", "lane", {{200, 0}, {260, 0}, {260, 60}, {200, 60}}),
            routeItem(13, "nonmotor", "lane", {{0, -100}, {100, -100}}, {{"hasTrigger", true}})};
}

} // namespace

// The canvas's input: selection, panning, route points, keys and hit tests.
class TestCanvasInput : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, and when it fails none of the others are run.
    void initTestCase();
    // A slot ending in _data fills a table; Qt Test then calls the slot of the same name without
    // the ending once per row, with a fresh fixture each time.
    void leftClickSelects_data();
    void leftClickSelects();
    void leftClickInADraftWithPointsCommits();
    void leftDragPansAndSelectsNothing();
    void middleDragPans();
    void rightClick_data();
    void rightClick();
    void keys_data();
    void keys();
    void manualDriveKeyRelease();
    void obstacleDrag();
    void trajectoryHandleDrag();
    void trajectoryHandleClickFinishes_data();
    void trajectoryHandleClickFinishes();
    void signalLampContext();
    void hitTestTrigger_data();
    void hitTestTrigger();
    void clearOverlaysEndsTheModes();

private:
    // Deleted with its contents when the test object goes, so it outlives all tests.
    // signalLampContext looks up log records written during the run.
    QTemporaryDir mDir;
};

// Must come before any canvas work, as signalLampContext later expects its debug record to be
// found by hasLogRecord.
void TestCanvasInput::initTestCase()
{
    QVERIFY(logIntoFolder(mDir));
}

// The selected column holds "id,kind", and "0," stands for a click that chose nothing. Without a
// draft the trajectory route can be selected but the lane route cannot; with a draft, its kind
// decides which routes count.
void TestCanvasInput::leftClickSelects_data()
{
    QTest::addColumn<QString>("draftKind");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("selected");
    QTest::newRow("trajectory route without a draft") << QString() << QPointF(50, 50) << "10,motor";
    // The route runs along y = x, so the distance of (57, 43) is 14 / √2, about 9.9 pixels, and
    // that of (60, 40) in the next row is 20 / √2, about 14.1. The click tolerance therefore lies
    // between the two.
    QTest::newRow("10 pixels off the route") << QString() << QPointF(57, 43) << "10,motor";
    QTest::newRow("14 pixels off the route") << QString() << QPointF(60, 40) << "0,";
    QTest::newRow("lane route without a draft") << QString() << QPointF(50, -50) << "0,";
    QTest::newRow("empty canvas") << QString() << QPointF(50, -300) << "0,";
    QTest::newRow("route of the draft's kind") << "motor" << QPointF(50, -50) << "11,motor";
    // (230, 30) is the middle of the 60 by 60 square and 30 units from its nearest edge, so an
    // obstacle is hit by its area and not just near its outline.
    QTest::newRow("inside an obstacle") << "obstacle" << QPointF(230, 30) << "12,obstacle";
    // The signal reports the kind as trigger, although route 13 itself is nonmotor. The next row
    // clicks a route without a trigger and must select nothing.
    QTest::newRow("trigger on a route with a trigger") << "trigger" << QPointF(50, -100) << "13,trigger";
    QTest::newRow("trigger on a route without") << "trigger" << QPointF(50, -50) << "0,";
}

// The draft is set with an empty point list. That matters: once a draft has a point, a left click
// commits it instead of selecting, as leftClickInADraftWithPointsCommits shows.
void TestCanvasInput::leftClickSelects()
{
    QFETCH(QString, draftKind);
    QFETCH(QPointF, point);
    CanvasFixture f;
    f.canvas->setRouteOverlayItems(selectionRoutes(), {});
    if (!draftKind.isEmpty())
        f.canvas->setRouteDraft(true, draftKind, QStringLiteral("lane"), {});
    CanvasSignalLog log(f.canvas);
    click(f.viewport(), f.at(point.x(), point.y()));
    QStringList emitted = log.take();
    // Takes canvasPressed out wherever it stands, so exactly one signal may remain. A click that
    // hits nothing still has to report its empty selection.
    QVERIFY(emitted.removeOne(QStringLiteral("canvasPressed")));
    QCOMPARE(emitted.size(), 1);
    QVERIFY(emitted.first().startsWith(QStringLiteral("businessRouteSelected:")));
    // Cuts off the signal's name so that the rows need to hold only the id and the kind.
    QTEST(emitted.first().mid(int(qstrlen("businessRouteSelected:"))), "selected");
}

void TestCanvasInput::leftClickInADraftWithPointsCommits()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems(selectionRoutes(), {});
    f.canvas->setRouteDraft(true, QStringLiteral("motor"), QStringLiteral("lane"), points({{0, 0}}));
    CanvasSignalLog log(f.canvas);
    // The point lies on route 11, which has the draft's kind and would be selected if the draft
    // were empty. The one point already in the draft turns the same click into a commit.
    click(f.viewport(), f.at(50, -50));
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "routeCommitRequested"}));

    // Nothing is selected while a simulation runs.
    f.canvas->setRouteDraft(false, QString(), QString(), {});
    // With the draft ended, a click at (50, 50) would select route 10 as in leftClickSelects_data,
    // so the missing selection is due to the runtime mode alone.
    f.canvas->setRuntimeOverlayMode(true);
    click(f.viewport(), f.at(50, 50));
    QCOMPARE(log.take(), QStringList{"canvasPressed"});
}

// The scroll bars move against the mouse so that the content follows it: dragging right and down
// by (40, 30) lowers the values by 40 and 30. The drag starts on route 10 to show that a pan
// suppresses the selection the press could have led to.
void TestCanvasInput::leftDragPansAndSelectsNothing()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems(selectionRoutes(), {});
    QScrollBar *horizontal = f.view->horizontalScrollBar();
    QScrollBar *vertical = f.view->verticalScrollBar();
    const int x = horizontal->value();
    const int y = vertical->value();
    CanvasSignalLog log(f.canvas);
    const QPoint on = f.at(50, 50);
    drag(f.viewport(), on, on + QPoint(40, 30), Qt::LeftButton);
    QCOMPARE(horizontal->value(), x - 40);
    QCOMPARE(vertical->value(), y - 30);
    QCOMPARE(log.take(), QStringList{"canvasPressed"});

    // A move shorter than the drag distance is still a click.
    const QPoint near = f.at(50, 50);
    // One pixel less than Qt's drag distance, the largest move along one axis that must still
    // count as a click.
    const QPoint moved = near + QPoint(QApplication::startDragDistance() - 1, 0);
    sendMouse(f.viewport(), QEvent::MouseButtonPress, near, Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseButtonRelease, near, Qt::LeftButton, Qt::NoButton);
    // Still the value left by the first drag, so the short move did not scroll the view before it
    // was judged a click.
    QCOMPARE(horizontal->value(), x - 40);
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "businessRouteSelected:10,motor"}));
}

void TestCanvasInput::middleDragPans()
{
    CanvasFixture f;
    QScrollBar *horizontal = f.view->horizontalScrollBar();
    const int x = horizontal->value();
    // Dragging left by 50 raises the scroll value by 50, the same rule as for the left button. The
    // start point needs no route, since only scrolling is checked.
    drag(f.viewport(), QPoint(300, 300), QPoint(250, 300), Qt::MiddleButton);
    QCOMPARE(horizontal->value(), x + 50);
    // The cursor is compared after the release, so a shape set during the pan must have been put
    // back.
    QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
}

// The mode column is split at the space in rightClick: the first word chooses the mode or the
// participant kind and the last word is the route level. The emitted column holds the signals
// joined by semicolons, empty when only canvasPressed is expected.
void TestCanvasInput::rightClick_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("emitted");
    QTest::newRow("route point") << "motor lane" << QPointF(40, 20) << "routePointRequested:40,20";
    QTest::newRow("pedestrian point in an area")
        << "pedestrian lane" << QPointF(10, -10) << "routePointRequested:10,-10";
    // The areas limit pedestrian lane points only; the trajectory row after it uses the same point
    // (80, 80) and is accepted.
    QTest::newRow("pedestrian point outside every area")
        << "pedestrian lane" << QPointF(80, 80) << "routePointRejected:背景行人路径点必须落在可通行行人面域内";
    QTest::newRow("pedestrian trajectory point anywhere")
        << "pedestrian trajectory" << QPointF(80, 80) << "routePointRequested:80,80";
    // This signal carries scene coordinates, so the y of 20 comes out as -20, unlike
    // routePointRequested, which returns the workbench point unchanged.
    QTest::newRow("manual drive placement")
        << "manual drive" << QPointF(30, 20) << "manualDrivePointRequested:30,-20,true";
    QTest::newRow("runtime vehicle") << "runtime" << QPointF(101, 2) << "runtimeVehicleMetricRequested:veh-7";
    // The click lands exactly on veh-0, but that vehicle has a rawId of 0 and must not be picked.
    // The other vehicle, veh-7, is 10 units away and out of reach.
    QTest::newRow("runtime, no vehicle near") << "runtime" << QPointF(110, 2) << "";
}

// One body serves all modes. Areas and vehicles are set in each row, so a row also shows that data
// belonging to another mode does not interfere.
void TestCanvasInput::rightClick()
{
    QFETCH(QString, mode);
    QFETCH(QPointF, point);
    CanvasFixture f;
    // Pedestrian areas are in scene coordinates: this one holds (10, -10)
    // in workbench coordinates.
    f.canvas->setPedestrianAreaItems(
        {QVariantMap{{"points", QVariantList{QVariantMap{{"x", 0}, {"y", 0}}, QVariantMap{{"x", 20}, {"y", 0}},
                                             QVariantMap{{"x", 20}, {"y", 20}}, QVariantMap{{"x", 0}, {"y", 20}}}}}});
    // Vehicles are given in scene coordinates: y = -2 here is y = 2 for f.at(), so the click at
    // (101, 2) is one unit beside veh-7.
    f.canvas->setRuntimeVehicleItems({QVariantMap{{"rawId", 7}, {"id", "veh-7"}, {"x", 100}, {"y", -2}},
                                      QVariantMap{{"rawId", 0}, {"id", "veh-0"}, {"x", 110}, {"y", -2}}});
    // "runtime" is a single word, so only first() may be used to recognise it. For a draft,
    // first() gives the kind and last() the level.
    const QStringList words = mode.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("manual"))
        f.canvas->setManualDrivePlacementMode(true, false);
    else if (words.first() == QLatin1String("runtime"))
        f.canvas->setRuntimeOverlayMode(true);
    else
        f.canvas->setRouteDraft(true, words.first(), words.last(), {});
    CanvasSignalLog log(f.canvas);
    // Sent with Alt held in every row, whereas signalLampContext right-clicks without a modifier.
    click(f.viewport(), f.at(point.x(), point.y()), Qt::RightButton, Qt::AltModifier);
    QStringList emitted = log.take();
    QVERIFY(emitted.removeOne(QStringLiteral("canvasPressed")));
    QTEST(emitted.join(QLatin1Char(';')), "emitted");
    // The picked vehicle gets its bubble.
    QCOMPARE(f.layer(Layer::VehicleInfo) != nullptr, emitted.join(QString()).startsWith("runtimeVehicle"));
}

// Three outcomes are told apart: the key causes a signal, is swallowed without one, or is passed
// on to the view. Keys and modifiers are stored as int because the columns are declared so, hence
// the casts.
void TestCanvasInput::keys_data()
{
    QTest::addColumn<QString>("draftKind");
    QTest::addColumn<int>("draftPoints");
    QTest::addColumn<bool>("manualDrive");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<bool>("passedOn");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Esc passes on") << "" << 0 << false << int(Qt::Key_Escape) << none << false << "" << true;
    QTest::newRow("Alt+Q passes on") << "" << 0 << false << int(Qt::Key_Q) << alt << false << "" << true;
    QTest::newRow("Ctrl+Alt+Q is kept") << "" << 0 << false << int(Qt::Key_Q) << (ctrl | alt) << false << "" << false;
    // Auto-repeat changes the outcome: a single Esc is passed on, while the repeats of a held key
    // are swallowed without a signal. The same holds for a repeated Ctrl+Z, which must not undo
    // again and again.
    QTest::newRow("repeated Esc is kept") << "" << 0 << false << int(Qt::Key_Escape) << none << true << "" << false;
    QTest::newRow("undo outside a draft")
        << "" << 0 << false << int(Qt::Key_Z) << ctrl << false << "globalShortcutRequested:undo" << false;
    QTest::newRow("repeated undo") << "" << 0 << false << int(Qt::Key_Z) << ctrl << true << "" << false;
    QTest::newRow("redo") << "" << 0 << false << int(Qt::Key_Y) << ctrl << false << "globalShortcutRequested:redo"
                          << false;
    QTest::newRow("save") << "" << 0 << false << int(Qt::Key_S) << ctrl << false << "globalShortcutRequested:save"
                          << false;
    QTest::newRow("full screen") << "" << 0 << false << int(Qt::Key_F) << none << false
                                 << "globalShortcutRequested:fullscreen" << false;
    QTest::newRow("run or pause") << "" << 0 << false << int(Qt::Key_Space) << none << false
                                  << "globalShortcutRequested:simulationToggle" << false;
    QTest::newRow("delete") << "" << 0 << false << int(Qt::Key_Delete) << none << false
                            << "globalShortcutRequested:deleteSelected" << false;
    // The keypad modifier is ignored, so both Delete keys do the same, while Shift in the next row
    // does prevent the shortcut.
    QTest::newRow("keypad delete") << "" << 0 << false << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << false
                                   << "globalShortcutRequested:deleteSelected" << false;
    QTest::newRow("Shift+F is kept") << "" << 0 << false << int(Qt::Key_F) << int(Qt::ShiftModifier) << false << ""
                                     << false;
    // The same Ctrl+Z asks for globalShortcutRequested:undo outside a draft; an active draft takes
    // undo and redo for its own points.
    QTest::newRow("undo in a draft") << "motor" << 1 << false << int(Qt::Key_Z) << ctrl << false << "routeUndoRequested"
                                     << false;
    // The draft is empty here and the request is still sent, so the canvas leaves it to the
    // receiver to find that there is nothing to undo.
    QTest::newRow("backspace in a draft")
        << "motor" << 0 << false << int(Qt::Key_Backspace) << none << false << "routeUndoRequested" << false;
    QTest::newRow("redo in a draft") << "motor" << 1 << false << int(Qt::Key_Y) << ctrl << false << "routeRedoRequested"
                                     << false;
    QTest::newRow("return in a draft") << "motor" << 1 << false << int(Qt::Key_Return) << none << false
                                       << "routeCommitRequested" << false;
    QTest::newRow("enter in a draft") << "motor" << 1 << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false
                                      << "routeCommitRequested" << false;
    QTest::newRow("Esc in a draft with points")
        << "obstacle" << 2 << false << int(Qt::Key_Escape) << none << false << "routeCancelRequested" << false;
    // Esc cancels only a draft that has points and is not a trigger draft. In this row and the
    // next it is passed on as if there were no draft.
    QTest::newRow("Esc in an empty draft")
        << "motor" << 0 << false << int(Qt::Key_Escape) << none << false << "" << true;
    QTest::newRow("Esc in a trigger draft")
        << "trigger" << 2 << false << int(Qt::Key_Escape) << none << false << "" << true;
    // The signal carries Qt's key code, 87 for W, and true for pressed; manualDriveKeyRelease
    // expects false for the release.
    QTest::newRow("manual drive key") << "" << 0 << true << int(Qt::Key_W) << none << false
                                      << "manualDriveKeyChanged:87,true" << false;
    QTest::newRow("repeated manual drive key") << "" << 0 << true << int(Qt::Key_Left) << none << true << "" << false;
    // The key is kept from the view even though nothing uses it, like K in the next row. Keys
    // without a meaning must not reach the view's own handling.
    QTest::newRow("W without manual drive") << "" << 0 << false << int(Qt::Key_W) << none << false << "" << false;
    QTest::newRow("any other key") << "" << 0 << false << int(Qt::Key_K) << none << false << "" << false;
}

void TestCanvasInput::keys()
{
    QFETCH(QString, draftKind);
    QFETCH(int, draftPoints);
    QFETCH(bool, manualDrive);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, passedOn);
    // Built with false so that the view is not attached yet. The recorder must be installed on the
    // viewport first, then attachView() adds the canvas's filter, which Qt calls before it.
    CanvasFixture f(false);
    PassedKeys passed;
    f.viewport()->installEventFilter(&passed);
    f.attachView();
    if (!draftKind.isEmpty()) {
        QVariantList draft;
        for (int i = 0; i < draftPoints; ++i)
            draft << QVariantMap{{"x", i}, {"y", 0}};
        f.canvas->setRouteDraft(true, draftKind, QStringLiteral("lane"), draft);
    }
    // The first argument turns placement by right click on and the second the driving keys; only
    // the keys matter here.
    f.canvas->setManualDrivePlacementMode(false, manualDrive);
    CanvasSignalLog log(f.canvas);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
    QApplication::sendEvent(f.viewport(), &press);
    QTEST(log.take().join(QLatin1Char(';')), "emitted");
    // The key must arrive exactly once or not at all, so this also catches a key that is passed on
    // twice.
    QCOMPARE(passed.keys, passedOn ? QList<int>{key} : QList<int>());
}

// A held key makes Qt send releases marked as auto-repeat. The first event is such a release and
// must be ignored, otherwise the vehicle would seem to let go of the key; of the two releases only
// the real one is reported.
void TestCanvasInput::manualDriveKeyRelease()
{
    CanvasFixture f;
    f.canvas->setManualDrivePlacementMode(false, true);
    CanvasSignalLog log(f.canvas);
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(f.viewport(), &repeated);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier);
    QApplication::sendEvent(f.viewport(), &release);
    QCOMPARE(log.take(), QStringList{"manualDriveKeyChanged:68,false"});

    // Losing the focus ends nothing but tells the manual drive.
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(f.viewport(), &focusOut);
    QCOMPARE(log.take(), QStringList{"manualDriveFocusLost"});
}

// Follows one obstacle drag through press, move and release. The canvas previews the move on the
// drawn group and sends a request at the end; it does not move the route itself.
void TestCanvasInput::obstacleDrag()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems(selectionRoutes(), {});
    f.canvas->setRouteDraft(true, QStringLiteral("obstacle"), QStringLiteral("lane"), {});
    CanvasSignalLog log(f.canvas);
    const QPoint from = f.at(230, 30);
    // Ctrl is needed on the press only. The move and release below come without it, and the drag
    // goes on.
    sendMouse(f.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.viewport()->cursor().shape(), Qt::SizeAllCursor);
    sendMouse(f.viewport(), QEvent::MouseMove, from + QPoint(15, 5), Qt::NoButton, Qt::LeftButton);
    // The obstacle follows the mouse while it is dragged.
    QCOMPARE(routeGroup(f, 12)->pos(), QPointF(15, 5));
    // The release is further out than the last move, (20, 10) against (15, 5), and its position is
    // the one that counts. In the signal y is negated, since workbench y runs upwards.
    sendMouse(f.viewport(), QEvent::MouseButtonRelease, from + QPoint(20, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "obstacleMoveRequested:12,20,-10"}));
    // The preview offset is taken back, because the obstacle's points have not changed. Keeping it
    // would shift the obstacle twice once the receiver sets the new points.
    QCOMPARE(routeGroup(f, 12)->pos(), QPointF());

    // Without Ctrl the press is a click, which selects the obstacle.
    click(f.viewport(), from);
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "businessRouteSelected:12,obstacle"}));
}

// The presses are slightly off their handles, 4 units from the control point and 1 from the last
// point, so handles have a grab area. The expected texts do not follow the order of the drags: the
// control point is dragged first but listed last.
void TestCanvasInput::trajectoryHandleDrag()
{
    CanvasFixture f;
    f.canvas->setRouteDraft(true, QStringLiteral("motor"), QStringLiteral("trajectory"), curvedTrajectoryDraft());
    CanvasSignalLog log(f.canvas);
    sendMouse(f.viewport(), QEvent::MouseButtonPress, f.at(30, 4), Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseMove, f.at(40, 10), Qt::NoButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseButtonRelease, f.at(40, 10), Qt::LeftButton, Qt::NoButton);
    sendMouse(f.viewport(), QEvent::MouseButtonPress, f.at(99, 0), Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseMove, f.at(90, -20), Qt::NoButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseButtonRelease, f.at(90, -20), Qt::LeftButton, Qt::NoButton);
    // The numbers are the point's index and its new workbench position. In the control signal,
    // false goes with the outgoing control, the only one this draft has.
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "canvasPressed", "trajectoryAnchorMoveRequested:1,90,-20",
                                      "trajectoryControlMoveRequested:0,false,40,10"}));
}

// On a trajectory route a left click on a handle, the last point or a
// control point, finishes the route; only a press that moves drags.
void TestCanvasInput::trajectoryHandleClickFinishes_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::newRow("last point") << QPointF(100, 0);
    // About 3.6 pixels from the point, near enough to grab it, yet a click there must finish the
    // route just as one in open space does in the last row.
    QTest::newRow("a little beside the last point") << QPointF(97, 2);
    QTest::newRow("control point") << QPointF(30, 0);
    QTest::newRow("off the handles") << QPointF(50, 40);
}

void TestCanvasInput::trajectoryHandleClickFinishes()
{
    QFETCH(QPointF, at);
    CanvasFixture f;
    f.canvas->setRouteDraft(true, QStringLiteral("motor"), QStringLiteral("trajectory"), curvedTrajectoryDraft());
    CanvasSignalLog log(f.canvas);
    const QPoint point = f.at(at.x(), at.y());
    sendMouse(f.viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    // A hand rarely holds still, so the click includes a move by one pixel each way. It must not
    // become a handle drag, and the cursor has to be an arrow again afterwards.
    sendMouse(f.viewport(), QEvent::MouseMove, point + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);
    sendMouse(f.viewport(), QEvent::MouseButtonRelease, point + QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "routeCommitRequested"}));
    QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
}

// Lamps are given in scene coordinates, so their place is taken from mapFromScene and not from
// f.at(), which would turn y round.
void TestCanvasInput::signalLampContext()
{
    CanvasFixture f;
    f.canvas->setSignalLampBindingModeActive(true);
    f.canvas->setSignalLampBindingItems(
        {QVariantMap{{"id", 41}, {"controllerId", 5}, {"phaseId", 2}, {"sceneX", 60}, {"sceneY", 40}}});
    CanvasSignalLog log(f.canvas);
    const QPoint lamp = f.view->mapFromScene(QPointF(60, 40));
    // Within the 13 pixels of the lamp's click area.
    click(f.viewport(), lamp + QPoint(9, 0), Qt::RightButton);
    // The signal reports global screen coordinates, so the expected position is mapped from the
    // viewport.
    const QPoint global = f.viewport()->mapToGlobal(lamp + QPoint(9, 0));
    QCOMPARE(log.take(),
             (QStringList{"canvasPressed",
                          QStringLiteral("signalLampContextRequested:41,%1,%2").arg(global.x()).arg(global.y())}));
    // 20 pixels away is outside the 13 pixel click area: no context signal, but the attempt is
    // logged with lampId=0. Its x is global.x() + 11, because global was taken 9 pixels from the
    // lamp.
    click(f.viewport(), lamp + QPoint(20, 0), Qt::RightButton);
    QCOMPARE(log.take(), QStringList{"canvasPressed"});
    QVERIFY(hasLogRecord(QStringLiteral("debug"), QStringLiteral("canvas.signal-binding"),
                         QStringLiteral("phase=hit lampId=0 x=%1 y=%2").arg(global.x() + 11).arg(global.y())));
}

// The probe is at (50, 0) for scene 3, and the first row's route passes right through it. The
// other rows each change something about that route, and a hit of 0 means that no route qualified.
void TestCanvasInput::hitTestTrigger_data()
{
    QTest::addColumn<QVariantMap>("route");
    QTest::addColumn<bool>("draftBound");
    QTest::addColumn<qlonglong>("hit");
    const QVector<QPointF> line{{0, 0}, {100, 0}};
    QTest::newRow("background route of the scene")
        << routeItem(5, "motor", "lane", line, {{"sceneId", 3}}) << false << 5LL;
    QTest::newRow("route of another scene") << routeItem(5, "motor", "lane", line, {{"sceneId", 4}}) << false << 0LL;
    QTest::newRow("executive route") << routeItem(5, "motor", "lane", line,
                                                  {{"sceneId", 3}, {"routeRole", "executive"}})
                                     << false << 0LL;
    QTest::newRow("ego route") << routeItem(5, "ego", "lane", line, {{"sceneId", 3}}) << false << 0LL;
    // Id 6 is the one hitTestTrigger hides through setRouteDisplayState; otherwise the route
    // equals the first row's.
    QTest::newRow("hidden route") << routeItem(6, "motor", "lane", line, {{"sceneId", 3}}) << false << 0LL;
    QTest::newRow("too far") << routeItem(5, "motor", "lane", {{0, 13}, {100, 13}}, {{"sceneId", 3}}) << false << 0LL;
    // Together with the row before, this fixes the limit: 12 pixels away still hits and 13 does
    // not.
    QTest::newRow("12 pixels") << routeItem(5, "motor", "lane", {{0, 12}, {100, 12}}, {{"sceneId", 3}}) << false << 5LL;
    // A route in the draft-bound list is hit without a scene id as long as it is marked as a
    // draft. The next row has a scene id instead and is not hit from that list.
    QTest::newRow("draft-bound route without a scene")
        << routeItem(5, "nonmotor", "lane", line, {{"bindingState", "draft"}}) << true << 5LL;
    QTest::newRow("saved draft-bound route") << routeItem(5, "nonmotor", "lane", line, {{"sceneId", 3}}) << true << 0LL;
    QVariantMap rawIdOnly = routeItem(0, "pedestrian", "lane", line, {{"sceneId", 3}});
    // Removing routingId altogether, after routeItem set it, makes the id come from rawId.
    rawIdOnly.remove(QStringLiteral("routingId"));
    rawIdOnly.insert(QStringLiteral("rawId"), 8);
    QTest::newRow("id from rawId") << rawIdOnly << false << 8LL;
    QVariantMap flow = routeItem(9, "pedestrian", "lane", {{0, 50}, {100, 50}},
                                 {{"sceneId", 3}, {"mobilityModel", "pedestrian_flow"}});
    // The route's own points lie 50 units off and only this geometry passes through the probe, so
    // the row hits only if the geometry replaces the points.
    flow.insert(QStringLiteral("routeGeometry"), points({{0, 0}, {100, 0}}));
    QTest::newRow("pedestrian flow along its geometry") << flow << false << 9LL;
}

void TestCanvasInput::hitTestTrigger()
{
    QFETCH(QVariantMap, route);
    QFETCH(bool, draftBound);
    CanvasFixture f;
    // The route goes into exactly one of the two lists, scene routes first and draft-bound routes
    // second, so a hit shows which list it was found in.
    f.canvas->setRouteOverlayItems(draftBound ? QVariantList() : QVariantList{route},
                                   draftBound ? QVariantList{route} : QVariantList());
    f.canvas->setRouteDisplayState(0, {6});
    QTEST(f.canvas->hitTestTrigger(50, 0, 3), "hit");
    // Scene 0 never matches in any row, not even for the draft-bound route that has no scene id of
    // its own.
    QCOMPARE(f.canvas->hitTestTrigger(50, 0, 0), 0LL);
}

// Leaves three things active at once, a draft with a point, manual drive placement and its keys,
// and expects a single call to end them all. The receiver is told through manualDriveFocusLost,
// just as when the focus is lost.
void TestCanvasInput::clearOverlaysEndsTheModes()
{
    CanvasFixture f;
    f.canvas->setRouteOverlayItems(selectionRoutes(), {});
    f.canvas->setRouteDraft(true, QStringLiteral("motor"), QStringLiteral("lane"), points({{0, 0}}));
    f.canvas->setManualDrivePlacementMode(true, true);
    CanvasSignalLog log(f.canvas);
    f.canvas->clearOverlays();
    QCOMPARE(log.take(), QStringList{"manualDriveFocusLost"});
    QVERIFY(!f.layer(Layer::Routes));
    QVERIFY(!f.layer(Layer::Draft));
    // The draft and the manual drive are over: a click selects again.
    f.canvas->setRouteOverlayItems(selectionRoutes(), {});
    // If the draft had survived, its one point would make this click a commit; the selection of
    // route 10 shows that it is gone.
    click(f.viewport(), f.at(50, 50));
    QCOMPARE(log.take(), (QStringList{"canvasPressed", "businessRouteSelected:10,motor"}));
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCanvasInput)
#include "tst_canvasinput.moc"
