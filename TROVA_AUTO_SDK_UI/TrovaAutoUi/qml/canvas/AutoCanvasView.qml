import QtQuick 2.15
import QtQuick.Window 2.15
import "../components"
import "../theme"

// The canvas place of the workspace page. The road network is not drawn by
// QML: the native canvas host lies above the QML scene, and this item tells
// it which rectangle to cover, hides it behind a still picture while a QML
// popup covers the canvas, and shows the operation guide and the canvas
// toast in two tool windows above it.
Item {
    id: view

    property var canvasController
    property var workspaceController
    property var hostWindow
    property string iconRoot: ""
    // A QML popup covers the canvas: the native canvas, which lies above every
    // QML item, steps aside behind a still picture.
    property bool nativeCanvasBlocked: false
    // Hide the native canvas at once, without a picture.
    property bool nativeCanvasQuickBlocked: false
    property bool operationGuideVisible: false
    property bool operationGuideRaiseBlocked: false
    property bool initialGuideVisible: false
    property bool initialGuideBlankProject: false
    property bool hasSceneContext: false
    // The route level the creation label names; empty: the draft's level.
    property string creationGuideLevel: ""

    property bool nativeCanvasSuppressed: false
    property string blockedCanvasSnapshot: ""
    property bool operationGuideCollapsed: false
    property bool overlayWindowsEnabled: true
    property point overlayCanvasPosition: Qt.point(0, 0)
    property string toastMessage: ""
    property string toastLevel: "info"
    property int toastRequestSerial: 0
    // How long the toast stays: time to read it, 150 ms a character after
    // the first second, and never less than 2.2 s or more than 10 s.
    readonly property int toastShownMs: Math.min(10000, Math.max(2200, 1000 + 150 * toastMessage.length))

    readonly property var uiBridge: typeof trovaAutoUiBridge !== "undefined" ? trovaAutoUiBridge : null
    readonly property bool creationActive: !!canvasController && canvasController.routeCreationActive
    readonly property bool triggerCreationActive: creationActive && canvasController.routeDraftKind === "trigger"
    readonly property bool signalBindingActive: !!canvasController && canvasController.signalLampBindingModeActive
    readonly property bool simulationActive: !!workspaceController
                                             && workspaceController.simulationState !== AutoStateWords.simIdle
    readonly property bool showInitialGuide: initialGuideVisible && !creationActive && !signalBindingActive
                                             && !simulationActive
    readonly property bool applicationActive: !hostWindow || hostWindow.active
    readonly property bool canvasInteractionBlocked: nativeCanvasBlocked || nativeCanvasQuickBlocked
    readonly property var overlayParentWindow: hostWindow && hostWindow.transientWindow ? hostWindow.transientWindow
                                                                                          : view.Window.window
    readonly property bool overlayWindowsShown: overlayWindowsEnabled && view.visible && applicationActive
                                                && !canvasInteractionBlocked
    readonly property point shellPosition: hostWindow ? hostWindow.globalPosition
                                                      : (view.Window.window ? Qt.point(view.Window.window.x,
                                                                                       view.Window.window.y)
                                                                            : Qt.point(0, 0))
    readonly property bool guideHighlighted: creationActive || signalBindingActive
    readonly property var guideRows: operationGuideRows()

    function syncNativeRect() {
        if (!uiBridge)
            return
        const origin = nativeRect.mapToItem(null, 0, 0)
        const shown = view.visible && nativeRect.visible && !view.nativeCanvasSuppressed && nativeRect.width > 0
                      && nativeRect.height > 0
        uiBridge.updateNativeCanvasRect(origin.x, origin.y, nativeRect.width, nativeRect.height, shown)
    }

    function suppressNativeCanvas() {
        nativeCanvasSuppressed = true
        syncNativeRect()
    }

    function showUserMessage(message, level) {
        if (!message)
            return
        toastRequestSerial += 1
        const serial = toastRequestSerial
        let text = String(message).trim()
        while (text.endsWith("。") || text.endsWith("."))
            text = text.slice(0, -1)
        toastMessage = text
        toastLevel = level ? level : "info"
        toastDismissTimer.stop()
        toastCloseTimer.stop()
        // Every message plays in from the start.
        toast.animated = false
        toast.offset = -14
        toast.shownOpacity = 0
        toast.animated = true
        toast.requested = true
        // Only the last message of a burst plays in, and none once the view
        // is gone.
        Qt.callLater(function () {
            if (!view || serial !== view.toastRequestSerial || !toast.requested)
                return
            toast.offset = 0
            toast.shownOpacity = 1
            toastDismissTimer.restart()
        })
    }

    function creationLabel() {
        if (!canvasController)
            return "开始创建对象"
        const level = creationGuideLevel !== "" ? creationGuideLevel : canvasController.routeDraftLevel
        const kind = canvasController.routeDraftKind
        if (kind === "pedestrian")
            return "开始创建背景行人路径" + (level === "trajectory" ? "（轨迹级）" : "（面域级）")
        const suffix = level === "trajectory" ? "（轨迹级）" : level === "link" ? "（道路级）" : "（车道级）"
        switch (kind) {
        case "ego":
            return "开始创建主车路径" + suffix
        case "motor":
            return "开始创建背景机动车路径" + suffix
        case "nonmotor":
            return "开始创建背景非机动车路径" + suffix
        case "signal":
            return "开始创建信号灯"
        case "obstacle":
            return "开始创建障碍物"
        case "trigger":
            return "选择背景车辆或轨迹级行人路径创建触发器"
        }
        return "开始创建对象"
    }

    // The mouse and key assignments of the current canvas mode.
    function operationGuideRows() {
        const row = function (key, label, primary) {
            return { key: key, label: label, primary: primary === true }
        }
        const pan = [row("左键", "平移视图"), row("中键", "平移视图"), row("滚轮", "缩放视图")]
        if (simulationActive)
            return [row("右键", "点击车辆显示运行信息", true)].concat(pan)
        if (signalBindingActive)
            return [row("右键", "点击信号灯绑定到信号机相位", true)].concat(pan)
        if (triggerCreationActive)
            return [row("右键", creationLabel(), true)].concat(pan)
        if (creationActive) {
            const rows = [row("右键", creationLabel(), true), row("左键", "单击结束创建 / 拖动平移视图", true),
                          row("中键", "平移视图"), row("滚轮", "缩放视图"), row("Esc", "取消创建", true),
                          row("Ctrl+Z", "撤销", true), row("Ctrl+Y", "恢复", true)]
            if (canvasController.routeDraftKind === "obstacle")
                rows.push(row("Ctrl+左键", "移动障碍物", true))
            return rows
        }
        if (hasSceneContext)
            return [row("右键", "暂无功能"), row("左键", "点击选择路径 / 拖动平移视图"), row("中键", "平移视图"),
                    row("滚轮", "缩放视图"), row("Ctrl+Z", "撤销"), row("Ctrl+Y", "恢复")]
        return [row("右键", "暂无功能")].concat(pan)
    }

    function refreshOverlayPosition() {
        overlayCanvasPosition = view.mapToItem(null, 0, 0)
        requestGuideRaise()
    }

    function requestGuideRaise() {
        guideRaiseTimer.restart()
    }

    function remapOverlayWindows() {
        overlayWindowsEnabled = false
        overlayRemapTimer.restart()
    }

    function textInputFocused() {
        const item = view.Window.activeFocusItem
        return !!item && typeof item.cursorPosition === "number" && typeof item.selectByMouse === "boolean"
    }

    function runHistoryShortcut(command) {
        if (creationActive) {
            if (command === "undo")
                canvasController.undoRouteDraftPoint()
            else
                canvasController.redoRouteDraftPoint()
            return
        }
        if (uiBridge)
            uiBridge.recordGlobalShortcut(command, "qmlCanvas")
        workspaceController.requestAutoHistoryCommand(command)
    }

    Rectangle {
        anchors.fill: parent
        radius: AutoTheme.panelRadius
        color: AutoTheme.canvasBackground
        border.color: AutoTheme.panelBorderMuted
    }

    Rectangle {
        id: nativeRect

        objectName: "nativeCanvasRect"
        anchors.fill: parent
        anchors.margins: 1
        color: AutoTheme.canvasBackground

        onXChanged: Qt.callLater(view.syncNativeRect)
        onYChanged: Qt.callLater(view.syncNativeRect)
        onWidthChanged: Qt.callLater(view.syncNativeRect)
        onHeightChanged: Qt.callLater(view.syncNativeRect)
        onVisibleChanged: Qt.callLater(view.syncNativeRect)

        // The still picture QML draws while the native canvas is hidden, at
        // its own size from the top-left corner: stretched to a size that
        // changed meanwhile it would show the network at another zoom.
        Image {
            id: snapshotImage

            objectName: "blockedCanvasSnapshot"
            anchors.fill: parent
            source: view.blockedCanvasSnapshot
            visible: view.blockedCanvasSnapshot !== ""
            fillMode: Image.Pad
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignTop
            clip: true
            asynchronous: false
            cache: false
            smooth: true
            onStatusChanged: {
                if (!view.nativeCanvasBlocked || view.blockedCanvasSnapshot === "")
                    return
                if (status === Image.Ready)
                    snapshotCommitTimer.restart()
                else if (status === Image.Error)
                    view.suppressNativeCanvas()
            }
        }

        Text {
            objectName: "canvasMigrationText"
            anchors.centerIn: parent
            visible: !view.canvasController || view.canvasController.canvasState === AutoStateWords.canvasDetached
            text: "正在迁移 Corvex 原生画布…"
            font.pixelSize: 12
            color: AutoTheme.secondaryText
        }
    }

    onNativeCanvasBlockedChanged: {
        if (nativeCanvasBlocked) {
            snapshotReleaseTimer.stop()
            nativeCanvasSuppressed = false
            blockedCanvasSnapshot = uiBridge ? uiBridge.captureNativeCanvasSnapshot() : ""
            if (blockedCanvasSnapshot === "")
                suppressNativeCanvas()
            else if (snapshotImage.status === Image.Ready)
                snapshotCommitTimer.restart()
            return
        }
        snapshotCommitTimer.stop()
        if (nativeCanvasQuickBlocked)
            return
        nativeCanvasSuppressed = false
        syncNativeRect()
        // The picture covers the native canvas's first repaint.
        snapshotReleaseTimer.restart()
    }

    onNativeCanvasQuickBlockedChanged: {
        if (nativeCanvasQuickBlocked) {
            snapshotCommitTimer.stop()
            snapshotReleaseTimer.stop()
            if (!nativeCanvasBlocked)
                blockedCanvasSnapshot = ""
            suppressNativeCanvas()
            return
        }
        if (nativeCanvasBlocked)
            return
        nativeCanvasSuppressed = false
        syncNativeRect()
        if (blockedCanvasSnapshot !== "")
            snapshotReleaseTimer.restart()
    }

    onApplicationActiveChanged: {
        if (applicationActive) {
            if (nativeCanvasBlocked) {
                nativeCanvasSuppressed = true
            } else if (!nativeCanvasQuickBlocked) {
                blockedCanvasSnapshot = ""
                nativeCanvasSuppressed = false
            }
        }
        Qt.callLater(syncNativeRect)
    }

    onVisibleChanged: {
        Qt.callLater(syncNativeRect)
        Qt.callLater(refreshOverlayPosition)
    }
    onXChanged: Qt.callLater(refreshOverlayPosition)
    onYChanged: Qt.callLater(refreshOverlayPosition)
    onWidthChanged: Qt.callLater(refreshOverlayPosition)
    onHeightChanged: Qt.callLater(refreshOverlayPosition)
    onOperationGuideRaiseBlockedChanged: if (!operationGuideRaiseBlocked) requestGuideRaise()
    Component.onCompleted: {
        Qt.callLater(syncNativeRect)
        Qt.callLater(refreshOverlayPosition)
    }
    Component.onDestruction: {
        if (uiBridge)
            uiBridge.updateNativeCanvasRect(0, 0, 0, 0, false)
    }

    Connections {
        target: view.parent
        ignoreUnknownSignals: true
        function onXChanged() { Qt.callLater(view.refreshOverlayPosition) }
        function onYChanged() { Qt.callLater(view.refreshOverlayPosition) }
        function onWidthChanged() { Qt.callLater(view.refreshOverlayPosition) }
        function onHeightChanged() { Qt.callLater(view.refreshOverlayPosition) }
    }

    Connections {
        target: Qt.application
        function onStateChanged() { Qt.callLater(view.syncNativeRect) }
    }

    // Windows hide transient tool windows when the shell changes to full
    // screen: they are mapped anew.
    Connections {
        target: view.hostWindow
        ignoreUnknownSignals: true
        function onGeometryChanged() { view.requestGuideRaise() }
        function onVisibilityChanged() { view.remapOverlayWindows() }
        function onActiveChanged() {
            if (view.applicationActive)
                view.remapOverlayWindows()
        }
    }

    Connections {
        target: view.workspaceController
        ignoreUnknownSignals: true
        function onUserMessageChanged() {
            view.showUserMessage(view.workspaceController.lastUserMessage,
                                 view.workspaceController.lastUserMessageLevel)
        }
    }

    Timer {
        id: snapshotCommitTimer

        interval: 20
        onTriggered: {
            if (view.nativeCanvasBlocked && snapshotImage.status === Image.Ready)
                view.suppressNativeCanvas()
        }
    }

    Timer {
        id: snapshotReleaseTimer

        interval: 80
        onTriggered: {
            if (!view.canvasInteractionBlocked)
                view.blockedCanvasSnapshot = ""
        }
    }

    // Reasserts the real state when an asynchronous popup or a failed start
    // lost a notification.
    Timer {
        interval: 500
        repeat: true
        running: view.visible && view.applicationActive && !view.canvasInteractionBlocked
        onTriggered: {
            view.nativeCanvasSuppressed = false
            view.blockedCanvasSnapshot = ""
            view.syncNativeRect()
        }
    }

    // The system may raise the native child window again when the
    // application comes back to the front.
    Timer {
        interval: 100
        repeat: true
        running: view.visible && view.applicationActive && view.canvasInteractionBlocked
                 && view.nativeCanvasSuppressed
        onTriggered: view.suppressNativeCanvas()
    }

    Timer {
        id: guideRaiseTimer

        interval: 0
        onTriggered: {
            if (guideWindow.visible && !view.operationGuideRaiseBlocked)
                guideWindow.raise()
        }
    }

    Timer {
        id: overlayRemapTimer

        interval: 60
        onTriggered: {
            view.overlayWindowsEnabled = true
            view.requestGuideRaise()
        }
    }

    Timer {
        id: toastDismissTimer

        interval: view.toastShownMs
        onTriggered: {
            toast.shownOpacity = 0
            toast.offset = 14
            toastCloseTimer.restart()
        }
    }

    Timer {
        id: toastCloseTimer

        interval: 230
        onTriggered: toast.requested = false
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: historyShortcutsEnabled()
        onActivated: view.runHistoryShortcut("undo")
    }

    Shortcut {
        sequences: [StandardKey.Redo]
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: historyShortcutsEnabled()
        onActivated: view.runHistoryShortcut("redo")
    }

    function historyShortcutsEnabled() {
        return view.visible && view.operationGuideVisible && !view.canvasInteractionBlocked && !view.simulationActive
               && !!view.canvasController && !!view.workspaceController && !view.textInputFocused()
    }

    // In resources, not among the children: a window declared as an item's
    // child is made transient for the item's window, which here is the view
    // inside the shell window and so cannot be one.
    resources: [
        AutoOperationGuideWindow {
            id: guideWindow

            view: view
        },
        AutoOverlayWindow {
            id: toast

            property bool requested: false
            property bool animated: true
            property real offset: 0
            property real shownOpacity: 0
            readonly property real topMargin: guideWindow.visible ? 16 + guideWindow.height + 16 : 8

            objectName: "canvasToastWindow"
            passive: true
            modality: Qt.NonModal
            transientParent: view.overlayParentWindow
            width: Math.min(520, Math.max(260, toastMetrics.advanceWidth + 36), Math.max(120, view.width - 32))
            height: Math.max(38, toastText.implicitHeight + 18)
            x: Math.round(view.shellPosition.x + view.overlayCanvasPosition.x + (view.width - width) / 2)
            y: Math.round(view.shellPosition.y + view.overlayCanvasPosition.y + topMargin + offset)
            opacity: shownOpacity
            visible: requested && view.overlayWindowsShown

            Behavior on shownOpacity {
                enabled: toast.animated
                NumberAnimation { duration: 200 }
            }
            Behavior on offset {
                enabled: toast.animated
                NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
            }

            TextMetrics {
                id: toastMetrics

                font.pixelSize: 13
                font.bold: true
                font.family: AutoTheme.fontFamily
                text: view.toastMessage
            }

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: view.toastLevel === "error" ? AutoTheme.toastErrorBackground
                     : view.toastLevel === "warning" ? AutoTheme.toastWarningBackground
                                                     : AutoTheme.toastSuccessBackground
                border.color: view.toastLevel === "error" ? AutoTheme.dangerRed
                            : view.toastLevel === "warning" ? AutoTheme.warningOrange : AutoTheme.successGreen

                Text {
                    id: toastText

                    objectName: "canvasToastText"
                    anchors.fill: parent
                    anchors.margins: 9
                    text: view.toastMessage
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.bold: true
                    font.family: AutoTheme.fontFamily
                    color: view.toastLevel === "warning" ? AutoTheme.toastWarningText : AutoTheme.toastText
                }
            }
        }
    ]
}
