// Keys on the view: the route draft's keys, the workbench's shortcuts and
// the manual-drive keys.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoNativeCanvasHostInput_p.h"

#include <QKeyEvent>

using TrovaAutoCanvasInput::isOneOf;

namespace {

// Decides what a key on the view does, in a fixed order: the active draft's keys, then the
// shortcuts, then the manual-drive keys listed here. Each outcome is a signal, and apart from
// Alt+Q and Escape unhandled presses are swallowed, which also stops the arrow keys from scrolling
// the view.
bool manualDriveKey(int key)
{
    switch (key) {
    case Qt::Key_A:
    case Qt::Key_D:
    case Qt::Key_S:
    case Qt::Key_W:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Keypad keys count as their plain twins.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

bool TrovaAutoNativeCanvasHost::handleKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // Comes first so that Ctrl+Z undoes a draft point and not a workbench step. Auto-repeat is
    // accepted here: holding Backspace keeps undoing.
    if (mDraft.active) {
        if (key == Qt::Key_Escape && !mDraft.points.isEmpty()
            && isOneOf(mDraft.kind, {"ego", "motor", "nonmotor", "pedestrian", "obstacle"})) {
            emit routeCancelRequested();
            return true;
        }
        // Other modifiers may be held too, so Ctrl+Shift+Z also undoes; the shortcuts below need
        // an exact match.
        if (key == Qt::Key_Backspace || (key == Qt::Key_Z && control)) {
            emit routeUndoRequested();
            return true;
        }
        if (key == Qt::Key_Y && control) {
            emit routeRedoRequested();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit routeCommitRequested();
            return true;
        }
    }
    // A held Space toggles the simulation once; its repeats fall through and are swallowed.
    if (!event->isAutoRepeat()) {
        // Left to the view, including an Escape the draft did not use.
        if ((key == Qt::Key_Q && modifiers == Qt::AltModifier) || key == Qt::Key_Escape)
            return false;
        QString shortcut;
        if (modifiers == Qt::ControlModifier && key == Qt::Key_Z)
            shortcut = QStringLiteral("undo");
        else if (modifiers == Qt::ControlModifier && key == Qt::Key_Y)
            shortcut = QStringLiteral("redo");
        else if (modifiers == Qt::ControlModifier && key == Qt::Key_S)
            shortcut = QStringLiteral("save");
        else if (modifiers == Qt::NoModifier && key == Qt::Key_F)
            shortcut = QStringLiteral("fullscreen");
        else if (modifiers == Qt::NoModifier && key == Qt::Key_Space)
            shortcut = QStringLiteral("simulationToggle");
        else if (modifiers == Qt::NoModifier && key == Qt::Key_Delete)
            shortcut = QStringLiteral("deleteSelected");
        if (!shortcut.isEmpty()) {
            emit globalShortcutRequested(shortcut);
            return true;
        }
    }
    // Ctrl+S has already returned as "save", so it does not reach the drive keys.
    if (mManualDriveInputEnabled && manualDriveKey(key) && !event->isAutoRepeat())
        emit manualDriveKeyChanged(key, true);
    return true;
}

void TrovaAutoNativeCanvasHost::handleKeyRelease(QKeyEvent *event)
{
    // Repeats can arrive as release and press pairs; only the real release counts.
    if (mManualDriveInputEnabled && manualDriveKey(event->key()) && !event->isAutoRepeat())
        emit manualDriveKeyChanged(event->key(), false);
}
