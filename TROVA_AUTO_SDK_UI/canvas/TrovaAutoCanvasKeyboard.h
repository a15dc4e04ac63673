#pragma once

#include <QObject>

class QWidget;
class QWindow;

// Whether the canvas may take the keyboard on its own, when its view is
// attached or shown again: only while the user works on it. A press on the
// canvas gives it the keys; the keys going to another window (the QML page,
// a dialog, a tool window) take that back, so that a scene loaded or a
// canvas remounted never takes the keys from where the user types. A text
// field with the keys keeps them in any case.
class TrovaAutoCanvasKeyboard : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoCanvasKeyboard(QWidget *canvas);

    // The user pressed on the canvas.
    void pressed() { mWanted = true; }
    bool mayTake() const;
    // Whether the canvas keeps the keys it got for that reason: Qt gives
    // them to the first widget of the shell's chain when the shell's window
    // is activated with none focused, which is no choice of the user's.
    bool keeps(Qt::FocusReason reason) const { return mWanted || reason == Qt::MouseFocusReason; }

private:
    void followFocusWindow(QWindow *window);
    bool canvasWindow(const QWindow *window) const;

    QWidget *mCanvas;
    bool mWanted = true;
};
