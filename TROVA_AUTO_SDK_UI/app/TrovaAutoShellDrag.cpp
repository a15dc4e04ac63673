#include "TrovaAutoShellDrag.h"

#include <QMouseEvent>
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
    return true;
}

void TrovaAutoShellDrag::stop()
{
    mActive = false;
}

QRect TrovaAutoShellDrag::follow(const QRect &start, QPoint travelled, Qt::Edges edges, QSize minimum,
                                 QSize maximum)
{
    if (!edges)
        return start.translated(travelled);
    const auto within = [](int length, int least, int most) { return qBound(least, length, qMax(least, most)); };
    QRect geometry = start;
    if (edges & Qt::LeftEdge)
        geometry.setLeft(start.right() + 1 - within(start.width() - travelled.x(), minimum.width(), maximum.width()));
    if (edges & Qt::RightEdge)
        geometry.setWidth(within(start.width() + travelled.x(), minimum.width(), maximum.width()));
    if (edges & Qt::TopEdge)
        geometry.setTop(start.bottom() + 1
                        - within(start.height() - travelled.y(), minimum.height(), maximum.height()));
    if (edges & Qt::BottomEdge)
        geometry.setHeight(within(start.height() + travelled.y(), minimum.height(), maximum.height()));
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
            const QRect geometry = follow(mStartGeometry, mouse->screenPos().toPoint() - mPressPosition, mEdges,
                                          mWindow->minimumSize(), mWindow->maximumSize());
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
    return QObject::eventFilter(watched, event);
}
