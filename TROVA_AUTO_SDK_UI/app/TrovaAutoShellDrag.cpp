/*
 * Turns the mouse events of a watched view into new geometry for the shell widget. A left press in
 * the view is remembered. start() accepts a drag only while that press is held, and freezes the
 * window's geometry and screen area. Each move then computes the geometry afresh from those frozen
 * values, so clamping in one step never adds up over the next. A release, a move without the left
 * button, or stop() ends the drag.
 */
#include "TrovaAutoShellDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TrovaAutoShellDrag::TrovaAutoShellDrag(QWidget *window)
    : QObject(window)
    , mWindow(window)
{
}

void TrovaAutoShellDrag::watch(QWindow *view)
{
    if (mView)
        mView->removeEventFilter(this);
    // A press held in the former view is forgotten with it, since its release would no longer be
    // seen here.
    mView = view;
    mPressed = false;
    stop();
    if (view)
        view->installEventFilter(this);
}

bool TrovaAutoShellDrag::start(Qt::Edges edges)
{
    if (!mPressed)
        return false;
    mActive = true;
    mEdges = edges;
    mStartGeometry = mWindow->geometry();
    const QScreen *screen = mWindow->screen();
    mScreen = screen ? screen->availableGeometry() : mStartGeometry;
    return true;
}

void TrovaAutoShellDrag::stop()
{
    mActive = false;
}

QRect TrovaAutoShellDrag::follow(const QRect &start, QPoint travelled, Qt::Edges edges, QSize minimum, QSize maximum,
                                 const QRect &screen)
{
    // The highest and the rightmost left edge and the lowest top edge that
    // keep the top strip within reach.
    const int lastLeft = screen.right() + 1 - Reach;
    // On a screen from 0 to 1079 this gives 1079 + 1 - 48 = 1032. On one lower than Reach the
    // screen's top wins.
    const int lastTop = qMax(screen.top(), screen.bottom() + 1 - Reach);
    if (!edges) {
        QRect moved = start.translated(travelled);
        moved.moveTop(qBound(screen.top(), moved.top(), lastTop));
        moved.moveLeft(qBound(screen.left() + Reach - moved.width(), moved.left(), lastLeft));
        return moved;
    }
    // A window larger than the screen already is not made smaller at once.
    const QSize largest = maximum.boundedTo(screen.size().expandedTo(start.size()));
    // qBound needs its bounds in order, so a minimum above the maximum wins.
    const auto within = [](int length, int least, int most) { return qBound(least, length, qMax(least, most)); };
    QRect geometry = start;
    if (edges & Qt::LeftEdge) {
        // The right edge is the anchor: from left 100 and width 800, a travel of 300 asks for 500,
        // a minimum of 640 holds, and left becomes 900 - 640 = 260.
        geometry.setLeft(start.right() + 1 - within(start.width() - travelled.x(), minimum.width(), largest.width()));
        geometry.setLeft(qMin(geometry.left(), lastLeft));
    }
    if (edges & Qt::RightEdge) {
        geometry.setWidth(within(start.width() + travelled.x(), minimum.width(), largest.width()));
        geometry.setRight(qMax(geometry.right(), screen.left() + Reach - 1));
    }
    if (edges & Qt::TopEdge) {
        geometry.setTop(start.bottom() + 1
                        - within(start.height() - travelled.y(), minimum.height(), largest.height()));
        // A window that already starts outside these limits keeps its own top as the limit, so it
        // does not jump when the drag begins.
        geometry.setTop(qBound(qMin(screen.top(), start.top()), geometry.top(), qMax(lastTop, start.top())));
    }
    if (edges & Qt::BottomEdge)
        geometry.setHeight(within(start.height() + travelled.y(), minimum.height(), largest.height()));
    return geometry;
}

bool TrovaAutoShellDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != mView)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            mPressed = true;
            mPressPosition = mouse->screenPos().toPoint();
        }
        break;
    case QEvent::MouseMove:
        // A release the view never saw ends the drag as well.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            mPressed = false;
            stop();
        } else if (mActive) {
            const QPoint pointer = mouse->screenPos().toPoint();
            // A move may take the window to another screen: the one under
            // the pointer keeps its title bar.
            const QScreen *under = mEdges ? nullptr : QGuiApplication::screenAt(pointer);
            const QRect geometry = follow(mStartGeometry, pointer - mPressPosition, mEdges, mWindow->minimumSize(),
                                          mWindow->maximumSize(), under ? under->availableGeometry() : mScreen);
            if (geometry != mWindow->geometry())
                mWindow->setGeometry(geometry);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton) {
            mPressed = false;
            stop();
        }
        break;
    default:
        break;
    }
    // The event is passed on, so the page still gets the presses and moves that drive a drag.
    return QObject::eventFilter(watched, event);
}
