import QtQuick 2.15

// The page's keys: Ctrl+S, F, Space, Escape and Delete, also when the
// native canvas has the focus and passes them on through the UI bridge.
// Each is recorded with where it came from and triggers the action of its
// name (AutoWorkspaceActions).
Item {
    id: shortcuts

    property Item page
    property QtObject actions
    property QtObject uiBridge
    // Keys that would type into a text field leave it alone.
    property bool textInputFocused: false

    readonly property bool enabledOnPage: page.visible && page.autoActive

    function run(name, source) {
        if (!page.controllerReady || !page.autoActive)
            return
        if (uiBridge)
            uiBridge.recordGlobalShortcut(name, source)
        var action = actions.find(name)
        if (action)
            action.trigger()
    }

    Shortcut {
        sequences: [StandardKey.Save]
        context: Qt.WindowShortcut
        enabled: shortcuts.enabledOnPage && !shortcuts.page.canvasOverlayVisible
        onActivated: shortcuts.run("save", "qml")
    }

    Shortcut {
        sequence: "F"
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: shortcuts.enabledOnPage && !shortcuts.page.canvasOverlayVisible && !shortcuts.textInputFocused
        onActivated: shortcuts.run("fullscreen", "qml")
    }

    Shortcut {
        sequence: "Space"
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: shortcuts.enabledOnPage && !shortcuts.page.canvasOverlayVisible && !shortcuts.textInputFocused
        onActivated: shortcuts.run("simulationToggle", "qml")
    }

    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: shortcuts.enabledOnPage && shortcuts.page.canvasTools.drawing && !shortcuts.textInputFocused
        onActivated: shortcuts.run("escape", "qml")
    }

    Shortcut {
        sequences: [StandardKey.Delete]
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: shortcuts.enabledOnPage && !shortcuts.page.canvasOverlayVisible && !shortcuts.textInputFocused
        onActivated: shortcuts.run("deleteSelected", "qml")
    }

    Connections {
        target: shortcuts.uiBridge
        ignoreUnknownSignals: true
        function onGlobalShortcutRequested(shortcut) { shortcuts.run(shortcut, "nativeCanvas") }
    }
}
