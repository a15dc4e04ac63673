/*
 * Joins a Qt Quick page and a native canvas in one frameless window and keeps their stacking, size
 * and key focus in step. The page sits in a window container, and the canvas host is raised above
 * it while it has something to show. The last canvas rectangle is remembered and applied again
 * after a resize, a maximise or a change of screen. State changes requested here go through
 * placeAs(), which ends a drag before the placement object acts. A close request is first only
 * announced, and goes through after confirmClose().
 */
#include "TrovaAutoShellWindow.h"

#include "TrovaAutoLogger.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellDrag.h"
#include "TrovaAutoShellPlacement.h"
#include "TrovaAutoPageFocusKeeper.h"
#include "TrovaAutoWindowFocus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString kDarkRootStyle = QStringLiteral("#trovaAutoShellRoot{background:#06111d;}");
const QString kLightRootStyle = QStringLiteral("#trovaAutoShellRoot{background:#f0f0f0;}");

bool isTextInput(const QQuickItem *item)
{
    // Fields are told by their properties, without naming a Qt Quick class: a plain Text item has
    // "text" but no "readOnly", so all three must be there.
    return item->property("text").isValid() && item->property("readOnly").isValid()
        && item->property("selectByMouse").isValid();
}

// Whether `inner` lies on `outer` within one pixel on each side.
bool coversWithinOnePixel(const QRect &inner, const QRect &outer)
{
    // With a work area of 1920x1040 at 0,0, a frame of 1919x1039 at 1,0 still passes: left and
    // bottom are each off by one, top and right by none.
    return qAbs(inner.left() - outer.left()) <= 1 && qAbs(inner.top() - outer.top()) <= 1
        && qAbs(inner.right() - outer.right()) <= 1 && qAbs(inner.bottom() - outer.bottom()) <= 1;
}

} // namespace

TrovaAutoShellWindow::TrovaAutoShellWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("TROVA DUDA"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(640, 480);
    resize(1180, 720);

    // active() reads the state of the application, not of this window, so its change signal comes
    // from the same source.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TrovaAutoShellWindow::activeChanged);

    mRootWidget = new QWidget(this);
    mRootWidget->setObjectName(QStringLiteral("trovaAutoShellRoot"));
    mRootWidget->setStyleSheet(kDarkRootStyle);
    auto *layout = new QVBoxLayout(mRootWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(mRootWidget);
    mNativeCanvasHost = new TrovaAutoNativeCanvasHost(mRootWidget);
    // A press on the canvas ends the typing in a field of the page, as a
    // press elsewhere on the page does.
    connect(mNativeCanvasHost, &TrovaAutoNativeCanvasHost::canvasPressed, this, [this] {
        if (QQuickItem *field = focusedTextInput())
            field->setFocus(false);
    });
    // Queued: the window container follows the same changes, and the check
    // wants their outcome.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TrovaAutoShellWindow::passKeysToPage,
            Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::focusObjectChanged, this, &TrovaAutoShellWindow::passKeysToPage,
            Qt::QueuedConnection);

    mScreenTransitionTimer = new QTimer(this);
    // Each screen change or move during a transition starts the count again, so the settling runs
    // 250 ms after the last of them.
    mScreenTransitionTimer->setInterval(250);
    mScreenTransitionTimer->setSingleShot(true);
    connect(mScreenTransitionTimer, &QTimer::timeout, this, &TrovaAutoShellWindow::settleScreenTransition);

    mDrag = new TrovaAutoShellDrag(this);
    mPlacement = new TrovaAutoShellPlacement(this);
    // A state the placement keeps by geometry alone brings no WindowStateChange event, so
    // changeEvent() would not report it.
    connect(mPlacement, &TrovaAutoShellPlacement::stateChanged, this, [this] {
        emit visibilityChanged();
        emit geometryChanged();
    });
}

TrovaAutoShellWindow::~TrovaAutoShellWindow()
{
    // The view must go while this object's members still exist: destroying
    // a window can report a screen change.
    detachQuickView();
    // The shell's own window outlives this class's members, as the base destructors run later. A
    // screen change reported then must not reach handleScreenChanged().
    if (QWindow *window = windowHandle())
        disconnect(window, nullptr, this, nullptr);
}

int TrovaAutoShellWindow::visibility() const
{
    // Asked first, because the placement's state says nothing about whether the window is shown.
    if (!isVisible())
        return QWindow::Hidden;
    switch (mPlacement->state()) {
    case Qt::WindowMinimized:
        return QWindow::Minimized;
    case Qt::WindowFullScreen:
        return QWindow::FullScreen;
    case Qt::WindowMaximized:
        return QWindow::Maximized;
    default:
        return QWindow::Windowed;
    }
}

QPointF TrovaAutoShellWindow::globalPosition() const
{
    return QPointF(pos());
}

bool TrovaAutoShellWindow::active() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

TrovaAutoViewSurface *TrovaAutoShellWindow::viewSurface() const
{
    return mNativeCanvasHost;
}

void TrovaAutoShellWindow::watchShell(QObject *context, std::function<void()> visibilityChanged,
                                      std::function<void()> screenTransitionFinished)
{
    connect(this, &TrovaAutoShellWindow::visibilityChanged, context, std::move(visibilityChanged));
    connect(this, &TrovaAutoShellWindow::screenTransitionFinished, context, std::move(screenTransitionFinished));
}

QWindow *TrovaAutoShellWindow::transientWindow() const
{
    return windowHandle();
}

double TrovaAutoShellWindow::screenRefreshRate() const
{
    const QScreen *shellScreen = screen();
    return shellScreen ? shellScreen->refreshRate() : 0.0;
}

void TrovaAutoShellWindow::attachQuickView(QQuickView *view)
{
    // One view at a time: a second is ignored until detachQuickView() has run.
    if (!view || mQuickContainer)
        return;
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    mQuickWindow = view;
    view->installEventFilter(this);
    // Qt runs the filter installed last first, so the drag has noted a press before this class
    // sorts out the focus for it.
    mDrag->watch(view);

    // Asking for the id creates the native window. Without it windowHandle() could still be null
    // on the next line and the shell's screen changes would go unwatched.
    winId();
    watchScreenChanges(windowHandle());
    watchScreenChanges(view);
    emit transientWindowChanged();

    // The container takes ownership of the view, so deleting the container later deletes the view
    // too.
    mQuickContainer = QWidget::createWindowContainer(view, mRootWidget);
    // Native before the shell is first shown: the view's window then lives
    // inside the container's, and the native canvas host can stack above it.
    mQuickContainer->setAttribute(Qt::WA_NativeWindow);
    mQuickContainer->setFocusPolicy(Qt::WheelFocus);
    mRootWidget->layout()->addWidget(mQuickContainer);
    mQuickContainer->show();
    mPageFocusKeeper = std::make_unique<TrovaAutoPageFocusKeeper>(view, [this] { return pageHasKeys(); });
}

void TrovaAutoShellWindow::detachQuickView()
{
    // Makes a second call harmless: the destructor calls this again after an earlier explicit
    // detach.
    if (!mQuickContainer)
        return;
    // The keeper goes first, since it was given the view and a callback that reads the members
    // cleared below.
    mPageFocusKeeper.reset();
    QWidget *container = mQuickContainer;
    // Cleared before the deletion, so that events raised while the container goes find no
    // container or view to work on.
    mQuickContainer = nullptr;
    if (mQuickWindow) {
        mQuickWindow->removeEventFilter(this);
        disconnect(mQuickWindow, nullptr, this, nullptr);
    }
    mQuickWindow = nullptr;
    delete container;
}

void TrovaAutoShellWindow::setNativeCanvasGeometry(const QRectF &rect, bool visible)
{
    // Stored even when the canvas cannot be shown now, because later resizes and transitions apply
    // these values again.
    mNativeCanvasRect = rect;
    mNativeCanvasVisible = visible;
    if (!mNativeCanvasHost)
        return;
    // Compared in whole pixels: a move from x 10.2 to 10.4 gives 10 both times and leaves the
    // native window alone.
    const QRect rounded(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
    if (mNativeCanvasHost->geometry() != rounded)
        mNativeCanvasHost->setGeometry(rounded);
    // A width of 0.4 rounds to 0, which makes the rectangle invalid and hides the canvas. During a
    // maximise transition the canvas stays hidden whatever the page asks for.
    if (!mMaximizeTransitionActive && visible && rounded.isValid() && mNativeCanvasHost->hasGraphicsView()) {
        if (mNativeCanvasHost->isHidden())
            mNativeCanvasHost->show();
        mNativeCanvasHost->recoverVisibility();
        mNativeCanvasHost->raise();
        // settleScreenTransition() gives up while the canvas is not visible, so a canvas that
        // comes back sets the wait going again.
        if (mScreenTransitionPending && !mScreenTransitionTimer->isActive())
            mScreenTransitionTimer->start();
        return;
    }
    if (mNativeCanvasHost->isVisible())
        mNativeCanvasHost->hide();
    if (mQuickContainer)
        mQuickContainer->raise();
}

void TrovaAutoShellWindow::applyTheme(bool light)
{
    // The view may be gone or not yet attached, while the root widget and the canvas host exist
    // from the constructor on.
    if (mQuickWindow)
        mQuickWindow->setColor(QColor(light ? QStringLiteral("#f0f0f0") : QStringLiteral("#06111d")));
    mRootWidget->setStyleSheet(light ? kLightRootStyle : kDarkRootStyle);
    mNativeCanvasHost->setLightTheme(light);
}

bool TrovaAutoShellWindow::setTaskbarEntryVisible(bool visible, QString *errorText)
{
    // X11 desktops have no task-bar interface a window could call: the window
    // manager lists every top-level window, so there is nothing to change.
    Q_UNUSED(errorText)
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("ui.platform"),
                         QStringLiteral("taskbar-entry visible=%1 hwnd=0x%2")
                             .arg(visible ? QStringLiteral("1") : QStringLiteral("0"),
                                  QString::number(quintptr(internalWinId()), 16)));
    return true;
}

bool TrovaAutoShellWindow::startSystemMove()
{
    // Only a normal window is moved, and start() also refuses unless the left button is held in
    // the page.
    return mPlacement->state() == Qt::WindowNoState && mDrag->start({});
}

bool TrovaAutoShellWindow::toggleFullScreen()
{
    const Qt::WindowState state = mPlacement->state();
    if (state == Qt::WindowFullScreen) {
        // The result tells whether the window is now meant to be full screen, so leaving it
        // returns false.
        placeAs(mRestoreMaximizedAfterFullScreen ? Qt::WindowMaximized : Qt::WindowNoState);
        return false;
    }
    const QScreen *shellScreen = screen();
    // A window that merely fills the work area counts as maximised too, and comes back maximised
    // from full screen.
    mRestoreMaximizedAfterFullScreen = state == Qt::WindowMaximized
                                       || (shellScreen
                                           && coversWithinOnePixel(frameGeometry(), shellScreen->availableGeometry()));
    placeAs(Qt::WindowFullScreen);
    return true;
}

void TrovaAutoShellWindow::confirmClose()
{
    // The flag lets the next closeEvent() through. The close itself waits for the event loop, so
    // the caller returns before the window goes.
    mCloseConfirmed = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

bool TrovaAutoShellWindow::raisePassiveOverlayWindow(QObject *overlayObject)
{
    auto *overlay = qobject_cast<QWindow *>(overlayObject);
    // Without a platform window there is nothing to raise yet, and the caller learns that from the
    // false.
    if (!overlay || !overlay->handle())
        return false;
    const Qt::WindowFlags passive = Qt::Tool | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    // Qt::Tool is itself made of several bits, so the whole mask is compared: a test for non-zero
    // would pass with only some of them set.
    if ((overlay->flags() & passive) != passive)
        overlay->setFlags(overlay->flags() | passive);
    // Only in front of other applications while the workbench itself is.
    if (active())
        overlay->raise();
    return true;
}

bool TrovaAutoShellWindow::startSystemResize(int edgeValues)
{
    // Qt's edges are top 1, left 2, right 4 and bottom 8, so 3 is the top left corner. A value of
    // 16 masks to 0 and is refused, because the drag would take no edges as a move.
    const int edges = edgeValues & 0xF;
    return mPlacement->state() == Qt::WindowNoState && edges != 0 && mDrag->start(Qt::Edges(edges));
}

void TrovaAutoShellWindow::showWorkspaceMaximized()
{
    if (mMaximizeTransitionActive || mPlacement->state() == Qt::WindowMaximized)
        return;
    // With no page attached there is nothing to hide and no need for the steps below.
    if (!mQuickContainer) {
        showMaximized();
        return;
    }
    // Hide the native widgets across the state change, one event-loop turn
    // per step, so that they do not flicker at their old size.
    mMaximizeTransitionActive = true;
    // The flag set just before keeps setNativeCanvasGeometry() from showing the canvas again when
    // the resize arrives in between.
    mNativeCanvasHost->hide();
    QTimer::singleShot(0, this, [this] {
        if (mQuickContainer)
            mQuickContainer->hide();
        QTimer::singleShot(0, this, [this] {
            // The state may have changed during the turns waited, so it is asked again.
            if (mPlacement->state() != Qt::WindowMaximized)
                showMaximized();
            QTimer::singleShot(0, this, &TrovaAutoShellWindow::finishMaximizeTransition);
        });
    });
}

void TrovaAutoShellWindow::showMaximized()
{
    // QWidget's function of this name is not virtual. The placement calls it through a QWidget
    // pointer and so reaches Qt's own, not this one, and the two do not call each other in a
    // circle.
    placeAs(Qt::WindowMaximized);
}

void TrovaAutoShellWindow::showNormal()
{
    placeAs(Qt::WindowNoState);
}

// A drag under way ends with a change of the state: it would move the
// window from where it was.
void TrovaAutoShellWindow::placeAs(Qt::WindowState state)
{
    // Stopped before the state changes, or the next pointer move would set the geometry frozen at
    // the drag's start, shifted, over the new one.
    mDrag->stop();
    mPlacement->show(state);
}

void TrovaAutoShellWindow::finishMaximizeTransition()
{
    // Lays the container out at the new size while it is still hidden.
    mRootWidget->layout()->activate();
    mMaximizeTransitionActive = false;
    if (mQuickContainer) {
        mQuickContainer->show();
        mQuickContainer->raise();
    }
    // Needs the flag cleared above, or the canvas would stay hidden. It comes after the container
    // is raised, so that the canvas ends up on top.
    setNativeCanvasGeometry(mNativeCanvasRect, mNativeCanvasVisible);
}

bool TrovaAutoShellWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the page handles the press, so an old field has lost the focus by the
    // time the pressed item may take it.
    if (watched == mQuickWindow && event->type() == QEvent::MouseButtonPress) {
        dropFocusOutsideTextInput(static_cast<QMouseEvent *>(event)->localPos());
        takeKeysForPage();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TrovaAutoShellWindow::dropFocusOutsideTextInput(const QPointF &scenePosition)
{
    QQuickItem *focused = focusedTextInput();
    // A press inside the field itself keeps its focus, so the caret can be placed with the mouse.
    if (focused && !focused->contains(focused->mapFromScene(scenePosition)))
        focused->setFocus(false);
}

QQuickItem *TrovaAutoShellWindow::focusedTextInput() const
{
    QQuickItem *focused = mQuickWindow ? mQuickWindow->activeFocusItem() : nullptr;
    return focused && isTextInput(focused) ? focused : nullptr;
}

bool TrovaAutoShellWindow::pageHasKeys() const
{
    // This is the widget that holds the focus within the shell, even while another window is
    // active. None at all counts as the page's, but a hidden container gets no keys.
    const QWidget *focused = focusWidget();
    return mQuickWindow && mQuickContainer && mQuickContainer->isVisible()
           && (!focused || focused == mQuickContainer);
}

// A press on the page ends the canvas's hold on the keys, whatever the
// window manager did with the focus for the click before it arrived.
void TrovaAutoShellWindow::takeKeysForPage()
{
    // Cleared first, because pageHasKeys() answers false as long as another widget holds the
    // focus.
    if (QWidget *focused = focusWidget(); focused && focused != mQuickContainer)
        focused->clearFocus();
    if (pageHasKeys())
        TrovaAutoWindowFocus::giveFromAncestor(mQuickWindow);
}

// Keys that reach the shell's own window with no widget to take them belong
// to the page: a focused canvas may go away, and Qt's own request for the
// page, made with the time of the last event it read, may come too late.
// Only a press on the canvas gives the keys to the canvas.
void TrovaAutoShellWindow::passKeysToPage()
{
    if (QGuiApplication::focusWindow() == windowHandle() && pageHasKeys())
        TrovaAutoWindowFocus::giveFromAncestor(mQuickWindow);
}

void TrovaAutoShellWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Waits for the window to come to rest on its new screen before the canvas is settled.
    if (mScreenTransitionPending)
        mScreenTransitionTimer->start();
    emit geometryChanged();
}

void TrovaAutoShellWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    setNativeCanvasGeometry(mNativeCanvasRect, mNativeCanvasVisible);
    emit geometryChanged();
}

void TrovaAutoShellWindow::closeEvent(QCloseEvent *event)
{
    // An unconfirmed close is refused and only announced. Whoever listens to closeRequested()
    // calls confirmClose() to go on.
    if (!mCloseConfirmed) {
        event->ignore();
        emit closeRequested();
        return;
    }
    QMainWindow::closeEvent(event);
    // Quits explicitly, whatever other windows are open. The entry function ties the teardown of
    // the workbench to the aboutToQuit signal this leads to.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TrovaAutoShellWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    watchScreenChanges(windowHandle());
    // Picks up a screen change that could not settle while the window was hidden.
    if (mScreenTransitionPending && !mScreenTransitionTimer->isActive())
        mScreenTransitionTimer->start();
    emit visibilityChanged();
}

void TrovaAutoShellWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // A state set by the window manager does not pass through placeAs(), so the drag is ended
        // here as well.
        mDrag->stop();
        emit visibilityChanged();
        emit geometryChanged();
    }
}

void TrovaAutoShellWindow::watchScreenChanges(QWindow *window)
{
    if (!window)
        return;
    // The unique connection lets attachQuickView() and each showEvent() ask for the same window
    // without handling a change twice.
    connect(window, &QWindow::screenChanged, this, &TrovaAutoShellWindow::handleScreenChanged,
            Qt::UniqueConnection);
    // The first screen found is the starting point, so being on it is not taken for a change.
    if (!mLastScreen)
        mLastScreen = window->screen();
}

void TrovaAutoShellWindow::handleScreenChanged(QScreen *screen)
{
    // The shell and its view both report a move to another screen, and the second report ends
    // here.
    if (!screen || screen == mLastScreen)
        return;
    const QString from = mLastScreen ? mLastScreen->name() : QStringLiteral("none");
    mLastScreen = screen;
    const QRect geometry = screen->geometry();
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("ui.platform"),
                         QStringLiteral("stage=screen-changed from=%1 to=%2 dpr=%3 geometry=%4,%5,%6,%7")
                             .arg(from, screen->name(), QString::number(screen->devicePixelRatio(), 'f', 2),
                                  QString::number(geometry.x()), QString::number(geometry.y()),
                                  QString::number(geometry.width()), QString::number(geometry.height())));
    mScreenTransitionPending = true;
    mScreenTransitionTimer->start();
}

void TrovaAutoShellWindow::settleScreenTransition()
{
    if (!mScreenTransitionPending || QCoreApplication::closingDown())
        return;
    // The transition stays pending on this way out, and the next show or visible canvas starts the
    // timer again.
    if (!isVisible() || isMinimized() || !mNativeCanvasVisible || !mNativeCanvasHost->hasGraphicsView())
        return;
    mRootWidget->layout()->activate();
    setNativeCanvasGeometry(mNativeCanvasRect, mNativeCanvasVisible);
    // Cleared after the call above, which may have restarted the timer because the transition was
    // still pending. That extra run finds the flag down and returns at once.
    mScreenTransitionPending = false;
    emit screenTransitionFinished();
}
