#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;
class QWindow;

// Moves or resizes the shell by exactly what the pointer travels while the
// press that started it is held. The press lands in the page's view, a
// native window inside the shell: a window manager asked to move the shell
// from there starts without the pointer and the window leaps, so the shell
// follows the pointer itself, under any window manager and none.
class TrovaAutoShellDrag : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoShellDrag(QWidget *window);

    // Watches the presses, moves and releases of the view that asks for
    // drags.
    void watch(QWindow *view);
    // From the press being held in the view: a move with no edges, else a
    // resize at the edges. False when no left press is held.
    bool start(Qt::Edges edges);
    void stop();
    bool active() const { return mActive; }

    // How much of the window's top strip stays within the screen, so that
    // the pointer can always take its title bar again.
    static constexpr int Reach = 48;

    // The window's geometry from `start` once the pointer has travelled
    // `travelled`: resized edges stop at the minimum and maximum size, and
    // the window grows no larger than `screen` (the available area of the
    // screen it is on); the opposite edges stay where they are. Moved or
    // pushed by the minimum size, the window keeps `Reach` pixels of its top
    // strip within `screen`.
    static QRect follow(const QRect &start, QPoint travelled, Qt::Edges edges, QSize minimum, QSize maximum,
                        const QRect &screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *mWindow;
    QPointer<QWindow> mView;
    bool mPressed = false;
    bool mActive = false;
    // Screen coordinates of the press held in the view.
    QPoint mPressPosition;
    QRect mStartGeometry;
    Qt::Edges mEdges;
    // The available area of the screen the window was on when the drag
    // started: resizes keep within it.
    QRect mScreen;
};
