#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsView;

// The native widget that shows the host's road-network view over the QML
// canvas. It lies on the shell's root widget, placed by geometry.
class TrovaAutoNativeCanvasHost : public QWidget
{
    Q_OBJECT

public:
    explicit TrovaAutoNativeCanvasHost(QWidget *parent);

    void setLightTheme(bool light);
    bool lightTheme() const { return mLightTheme; }

    // True while a view is attached and still alive.
    bool hasGraphicsView() const;

    // Shows and repaints the view when the host is visible and the view or
    // its viewport is not.
    void recoverVisibility();

signals:
    void globalShortcutRequested(QString shortcut);
    void fitNetworkPaintTimedOut();

private:
    void applyTheme();

    QPointer<QGraphicsView> mAttachedView;
    bool mLightTheme = false;
};
