#pragma once

#include <QBrush>
#include <QCursor>
#include <QPointer>
#include <QWidget>

class QGraphicsView;

// The native widget that shows the host's road-network view over the QML
// canvas. It lies on the shell's root widget, placed by geometry. It
// remembers what it changes on the view and writes it back on detach, so
// that the host gets its view back as it was.
class TrovaAutoNativeCanvasHost : public QWidget
{
    Q_OBJECT

public:
    explicit TrovaAutoNativeCanvasHost(QWidget *parent);
    ~TrovaAutoNativeCanvasHost() override;

    void setLightTheme(bool light);
    bool lightTheme() const { return mLightTheme; }

    // Embeds the view; false, with a sentence for the user in errorText,
    // when the candidate is no usable road-network view.
    bool attachGraphicsView(QObject *candidate, QString *errorText);
    // Gives the view up, as it was before the attach, and returns it (null
    // when none was attached). It stays a hidden child of this widget until
    // its host takes it back.
    QGraphicsView *detachGraphicsView();
    // True while a view is attached and still alive.
    bool hasGraphicsView() const;
    // Removes the workbench's overlays from the view's scene.
    void clearOverlays();

    // Shows and repaints the view when the host is visible and the view or
    // its viewport is not.
    void recoverVisibility();

signals:
    void globalShortcutRequested(QString shortcut);
    void zoomPercentChanged(int zoomPercent);
    void fitNetworkPaintTimedOut();

private:
    struct SavedViewState
    {
        QBrush sceneBackground;
        QString styleSheet;
        Qt::ScrollBarPolicy horizontalPolicy = Qt::ScrollBarAsNeeded;
        Qt::ScrollBarPolicy verticalPolicy = Qt::ScrollBarAsNeeded;
        int dragMode = 0;
        bool interactive = true;
        bool mouseTracking = false;
        QCursor viewportCursor;
        Qt::FocusPolicy viewportFocusPolicy = Qt::NoFocus;
    };

    QString canvasColour() const;
    void applyTheme();
    void applyCanvasLook(QGraphicsView *view);
    void logCanvasState(const QString &event, QGraphicsView *view = nullptr) const;

    QPointer<QGraphicsView> mAttachedView;
    SavedViewState mSavedState;
    quint64 mAttachCount = 0;
    quint64 mZoomCount = 0;
    bool mLightTheme = false;
};
