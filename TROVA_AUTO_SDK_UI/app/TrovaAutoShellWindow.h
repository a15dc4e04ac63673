#pragma once

#include "TrovaAutoShellSurface.h"

#include <QMainWindow>
#include <QPointer>
#include <QRectF>

#include <memory>

class QQuickItem;
class QQuickView;
class QQuickWindow;
class QScreen;
class QTimer;
class QWindow;
class TrovaAutoNativeCanvasHost;
class TrovaAutoShellDrag;
class TrovaAutoShellPlacement;
class TrovaAutoPageFocusKeeper;

// The workbench's only top-level window: frameless, its client area is the
// QML user interface, with the native canvas host laid over the QML canvas.
// It does by hand what a system frame would do (move, resize, maximise,
// close confirmation). QML reaches it as "autoShellWindow"; the host parts
// reach it as a TrovaAutoShellSurface.
class TrovaAutoShellWindow : public QMainWindow, public TrovaAutoShellSurface
{
    Q_OBJECT
    Q_PROPERTY(int visibility READ visibility NOTIFY visibilityChanged)
    Q_PROPERTY(QPointF globalPosition READ globalPosition NOTIFY geometryChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QWindow *transientWindow READ transientWindow NOTIFY transientWindowChanged)
    Q_PROPERTY(double screenRefreshRate READ screenRefreshRate NOTIFY geometryChanged)

public:
    explicit TrovaAutoShellWindow(QWidget *parent = nullptr);
    ~TrovaAutoShellWindow() override;

    // QWindow::Visibility: 0 hidden, 2 windowed, 3 minimised, 4 maximised, 5 full screen.
    int visibility() const override;
    QPointF globalPosition() const;
    bool active() const;
    QWindow *transientWindow() const;
    // The refresh rate of the screen the shell is on, in hertz; 0 when unknown.
    double screenRefreshRate() const;

    // Takes the view into a window container; the container owns it.
    void attachQuickView(QQuickView *view);
    // Deletes the container and, with it, the view.
    void detachQuickView();

    TrovaAutoNativeCanvasHost *nativeCanvasHost() const { return mNativeCanvasHost; }
    QWidget *shellWidget() override { return this; }
    TrovaAutoViewSurface *viewSurface() const override;
    void watchShell(QObject *context, std::function<void()> visibilityChanged,
                    std::function<void()> screenTransitionFinished) override;
    // Places the native canvas host over the QML canvas, in shell coordinates.
    void setNativeCanvasGeometry(const QRectF &rect, bool visible);
    void applyTheme(bool light);
    // The shell's entry in the desktop's task bar, hidden while the
    // simulator's own window is in front.
    bool setTaskbarEntryVisible(bool visible, QString *errorText) override;

    Q_INVOKABLE bool startSystemMove();
    Q_INVOKABLE bool toggleFullScreen();
    Q_INVOKABLE void confirmClose();
    Q_INVOKABLE bool raisePassiveOverlayWindow(QObject *overlayObject);
    Q_INVOKABLE bool startSystemResize(int edgeValues);
    Q_INVOKABLE void showWorkspaceMaximized();
    // In place of QWidget's: where no window manager keeps the window's
    // state, the shell keeps it.
    Q_INVOKABLE void showMaximized();
    Q_INVOKABLE void showNormal();

signals:
    void visibilityChanged();
    void geometryChanged();
    void activeChanged();
    void transientWindowChanged();
    void screenTransitionFinished();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void handleScreenChanged(QScreen *screen);

private:
    void watchScreenChanges(QWindow *window);
    void settleScreenTransition();
    void finishMaximizeTransition();
    void placeAs(Qt::WindowState state);
    void dropFocusOutsideTextInput(const QPointF &scenePosition);
    // The page's field that has the keys, if any.
    QQuickItem *focusedTextInput() const;
    // Whether keys that reach the shell's window belong to the page.
    bool pageHasKeys() const;
    void passKeysToPage();
    void takeKeysForPage();

    std::unique_ptr<TrovaAutoPageFocusKeeper> mPageFocusKeeper;
    QWidget *mRootWidget = nullptr;
    QWidget *mQuickContainer = nullptr;
    TrovaAutoNativeCanvasHost *mNativeCanvasHost = nullptr;
    QRectF mNativeCanvasRect;
    bool mNativeCanvasVisible = false;
    bool mCloseConfirmed = false;
    bool mRestoreMaximizedAfterFullScreen = false;
    bool mMaximizeTransitionActive = false;
    bool mScreenTransitionPending = false;
    QPointer<QQuickWindow> mQuickWindow;
    QPointer<QScreen> mLastScreen;
    QTimer *mScreenTransitionTimer = nullptr;
    TrovaAutoShellDrag *mDrag = nullptr;
    TrovaAutoShellPlacement *mPlacement = nullptr;
};
