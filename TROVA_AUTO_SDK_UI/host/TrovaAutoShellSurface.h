#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QGraphicsView;

// The workbench's canvas as the host parts see it: where the host's
// road-network view is taken in and given back. The native canvas host
// implements it.
class TrovaAutoViewSurface
{
public:
    virtual bool hasGraphicsView() const = 0;
    virtual bool attachGraphicsView(QObject *candidate, QString *errorText) = 0;
    virtual QGraphicsView *detachGraphicsView() = 0;
    virtual void clearOverlays() = 0;
    // Shown and on top again, after the window system may have left it blank.
    virtual void recoverVisibility() = 0;
    virtual QWidget *surfaceWidget() = 0;
    // Calls back, while `context` lives, when painting the fitted network
    // timed out.
    virtual void watchPaintTimeout(QObject *context, std::function<void()> timedOut) = 0;

protected:
    ~TrovaAutoViewSurface() = default;
};

// The workbench's window as the host parts see it; the shell window
// implements it.
class TrovaAutoShellSurface
{
public:
    virtual QWidget *shellWidget() = 0;
    // QWindow::Visibility: 0 hidden, 2 windowed, 3 minimised, 4 maximised, 5 full screen.
    virtual int visibility() const = 0;
    virtual bool setTaskbarEntryVisible(bool visible, QString *errorText) = 0;
    virtual TrovaAutoViewSurface *viewSurface() const = 0;
    // Calls back, while `context` lives, when the window's visibility changed
    // and when it settled on another screen.
    virtual void watchShell(QObject *context, std::function<void()> visibilityChanged,
                            std::function<void()> screenTransitionFinished) = 0;

protected:
    ~TrovaAutoShellSurface() = default;
};

// A shell surface, held as long as its window lives.
class TrovaAutoShellRef
{
public:
    void reset(TrovaAutoShellSurface *shell)
    {
        mShell = shell;
        mWidget = shell ? shell->shellWidget() : nullptr;
    }
    TrovaAutoShellSurface *get() const { return mWidget ? mShell : nullptr; }
    TrovaAutoShellSurface *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    QWidget *widget() const { return mWidget; }

private:
    TrovaAutoShellSurface *mShell = nullptr;
    QPointer<QWidget> mWidget;
};
