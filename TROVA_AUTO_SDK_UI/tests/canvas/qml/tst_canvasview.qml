import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/canvas"

// The canvas view over stand-in controllers, a stand-in shell window and a
// bridge that records what the view asks of it.
Item {
    id: scene
    width: 900
    height: 600

    Component {
        id: canvasComponent

        QtObject {
            property string canvasState: "CanvasDisplay"
            property bool routeCreationActive: false
            property string routeDraftKind: ""
            property string routeDraftLevel: ""
            property bool signalLampBindingModeActive: false
            property var calls: []

            function undoRouteDraftPoint() { calls = calls.concat(["undo"]) }
            function redoRouteDraftPoint() { calls = calls.concat(["redo"]) }
        }
    }

    Component {
        id: workspaceComponent

        QtObject {
            property string simulationState: "SimIdle"
            property string lastUserMessage
            property string lastUserMessageLevel
            property var commands: []
            signal userMessageChanged()

            function requestAutoHistoryCommand(command) {
                commands = commands.concat([command])
                return true
            }
        }
    }

    Component {
        id: shellComponent

        QtObject {
            property var transientWindow: null
            property bool active: true
            property point globalPosition: Qt.point(100, 50)
            signal geometryChanged()
            signal visibilityChanged()
        }
    }

    Component {
        id: viewComponent

        AutoCanvasView {
            x: 30
            y: 20
            width: 800
            height: 500
        }
    }

    Component {
        id: textFieldComponent

        TextInput {
            width: 100
            height: 20
        }
    }

    TestCase {
        id: test

        name: "AutoCanvasView"
        when: windowShown

        property var canvas
        property var workspace
        property var shell

        function makeView(values) {
            canvas = createTemporaryObject(canvasComponent, scene)
            workspace = createTemporaryObject(workspaceComponent, scene)
            shell = createTemporaryObject(shellComponent, scene)
            const properties = { canvasController: canvas, workspaceController: workspace, hostWindow: shell,
                                 operationGuideVisible: true }
            for (const key in values || {})
                properties[key] = values[key]
            trovaAutoUiBridge.rects = []
            trovaAutoUiBridge.shortcuts = []
            trovaAutoUiBridge.snapshot = ""
            const view = createTemporaryObject(viewComponent, scene, properties)
            waitForRendering(view)
            wait(0)
            return view
        }

        function lastRect() {
            const rects = trovaAutoUiBridge.rects
            return rects[rects.length - 1]
        }

        function guideWindow(view) {
            return findChild(view, "operationGuideWindow")
        }

        function toastWindow(view) {
            return findChild(view, "canvasToastWindow")
        }

        function drawnRows(view) {
            const window = guideWindow(view)
            const repeater = findChild(window.contentItem, "operationGuideRows")
            const rows = []
            for (let i = 0; i < repeater.count; ++i) {
                const row = view.guideRows[i]
                rows.push(row.key + ":" + row.label + (row.primary ? "*" : ""))
            }
            return rows.join(", ")
        }

        function test_nativeRectangle() {
            const view = makeView()
            const rect = lastRect()
            compare(rect.x, 31)
            compare(rect.y, 21)
            compare(rect.width, 798)
            compare(rect.height, 498)
            verify(rect.visible)
            view.width = 600
            wait(0)
            compare(lastRect().width, 598)
            view.visible = false
            wait(0)
            verify(!lastRect().visible)
            view.visible = true
            view.destroy()
            wait(0)
            compare(lastRect(), { x: 0, y: 0, width: 0, height: 0, visible: false })
        }

        function test_placeholderWhileDetached() {
            const view = makeView()
            const text = findChild(view, "canvasMigrationText")
            verify(!text.visible)
            canvas.canvasState = "CanvasDetached"
            verify(text.visible)
            view.canvasController = null
            verify(text.visible)
        }

        function test_blockedBehindPicture() {
            const view = makeView()
            trovaAutoUiBridge.snapshot = trovaAutoUiBridge.pictureUrl()
            const captures = trovaAutoUiBridge.captureCount
            view.nativeCanvasBlocked = true
            compare(trovaAutoUiBridge.captureCount, captures + 1)
            // The picture is drawn before the native canvas goes.
            verify(findChild(view, "blockedCanvasSnapshot").visible)
            verify(!view.nativeCanvasSuppressed)
            tryCompare(view, "nativeCanvasSuppressed", true, 1000)
            verify(!lastRect().visible)
            // Back at once, the picture kept for the first repaint.
            view.nativeCanvasBlocked = false
            verify(!view.nativeCanvasSuppressed)
            verify(lastRect().visible)
            verify(view.blockedCanvasSnapshot !== "")
            tryCompare(view, "blockedCanvasSnapshot", "", 1000)
        }

        // The picture shows the canvas as it was, at its zoom, also when the
        // window changes size while a dialog is open: never stretched.
        function test_blockedPictureKeepsItsScale() {
            const view = makeView()
            trovaAutoUiBridge.snapshot = trovaAutoUiBridge.pictureUrl()
            view.nativeCanvasBlocked = true
            const picture = findChild(view, "blockedCanvasSnapshot")
            tryCompare(picture, "status", Image.Ready)
            for (const width of [800, 500, 1200]) {
                view.width = width
                waitForRendering(view)
                compare(picture.paintedWidth, 40)
                compare(picture.paintedHeight, 30)
                compare(picture.horizontalAlignment, Image.AlignLeft)
            }
            view.nativeCanvasBlocked = false
        }

        function test_blockedWithoutUsablePicture_data() {
            return [{ tag: "no picture", snapshot: "", warning: "" },
                    { tag: "broken picture", snapshot: "data:image/png;base64,AAAA",
                      warning: /QML Image: Error decoding: data:image\/png;base64,AAAA/ }]
        }

        function test_blockedWithoutUsablePicture(data) {
            const view = makeView()
            // The image element says the picture is broken; that is expected.
            if (data.warning !== "")
                ignoreWarning(data.warning)
            trovaAutoUiBridge.snapshot = data.snapshot
            view.nativeCanvasBlocked = true
            tryCompare(view, "nativeCanvasSuppressed", true, 1000)
            verify(!lastRect().visible)
        }

        function test_quickBlock() {
            const view = makeView()
            const captures = trovaAutoUiBridge.captureCount
            view.nativeCanvasQuickBlocked = true
            verify(view.nativeCanvasSuppressed)
            verify(!lastRect().visible)
            compare(trovaAutoUiBridge.captureCount, captures)
            view.nativeCanvasQuickBlocked = false
            verify(!view.nativeCanvasSuppressed)
            verify(lastRect().visible)
        }

        function test_guideRows_data() {
            const pan = "左键:平移视图, 中键:平移视图, 滚轮:缩放视图"
            return [
                { tag: "nothing selected", state: {}, rows: "右键:暂无功能, " + pan },
                { tag: "scene selected", view: { hasSceneContext: true }, state: {},
                  rows: "右键:暂无功能, 左键:点击选择路径 / 拖动平移视图, 中键:平移视图, 滚轮:缩放视图, Ctrl+Z:撤销, Ctrl+Y:恢复" },
                { tag: "motor link route", state: { routeCreationActive: true, routeDraftKind: "motor",
                                                    routeDraftLevel: "link" },
                  rows: "右键:开始创建背景机动车路径（道路级）*, 左键:单击结束创建 / 拖动平移视图*, 中键:平移视图, "
                        + "滚轮:缩放视图, Esc:取消创建*, Ctrl+Z:撤销*, Ctrl+Y:恢复*" },
                { tag: "obstacle", state: { routeCreationActive: true, routeDraftKind: "obstacle",
                                            routeDraftLevel: "lane" },
                  rows: "右键:开始创建障碍物*, 左键:单击结束创建 / 拖动平移视图*, 中键:平移视图, 滚轮:缩放视图, "
                        + "Esc:取消创建*, Ctrl+Z:撤销*, Ctrl+Y:恢复*, Ctrl+左键:移动障碍物*" },
                { tag: "ego named at the page's level", view: { creationGuideLevel: "trajectory" },
                  state: { routeCreationActive: true, routeDraftKind: "ego", routeDraftLevel: "lane" },
                  first: "右键:开始创建主车路径（轨迹级）*" },
                { tag: "pedestrian area", state: { routeCreationActive: true, routeDraftKind: "pedestrian",
                                                   routeDraftLevel: "lane" },
                  first: "右键:开始创建背景行人路径（面域级）*" },
                { tag: "nonmotor lane", state: { routeCreationActive: true, routeDraftKind: "nonmotor",
                                                 routeDraftLevel: "lane" },
                  first: "右键:开始创建背景非机动车路径（车道级）*" },
                { tag: "signal", state: { routeCreationActive: true, routeDraftKind: "signal" },
                  first: "右键:开始创建信号灯*" },
                { tag: "trigger", state: { routeCreationActive: true, routeDraftKind: "trigger" },
                  rows: "右键:选择背景车辆或轨迹级行人路径创建触发器*, " + pan },
                { tag: "signal binding", state: { signalLampBindingModeActive: true },
                  rows: "右键:点击信号灯绑定到信号机相位*, " + pan },
                { tag: "simulation over a drawing", run: true,
                  state: { routeCreationActive: true, routeDraftKind: "motor" },
                  rows: "右键:点击车辆显示运行信息*, " + pan },
            ]
        }

        function test_guideRows(data) {
            const view = makeView(data.view)
            for (const key in data.state)
                canvas[key] = data.state[key]
            if (data.run)
                workspace.simulationState = "PreviewRunning"
            wait(0)
            const rows = drawnRows(view)
            if (data.rows !== undefined)
                compare(rows, data.rows)
            else
                compare(rows.split(", ")[0], data.first)
        }

        function test_guideWindow() {
            const view = makeView()
            const window = guideWindow(view)
            tryCompare(window, "visible", true)
            compare(window.x, 100 + 30 + 16)
            compare(window.y, 50 + 20 + 16)
            compare(window.height, 34)
            compare(findChild(view, "operationGuideHeader").text, "界面操作")

            // The first steps replace the rows, and give way to a drawing.
            view.initialGuideVisible = true
            compare(findChild(view, "operationGuideHeader").text, "界面操作：")
            const steps = findChild(view, "operationGuideFirstSteps")
            verify(steps.visible)
            verify(steps.text.startsWith("您可以：1.在左侧选择场景"))
            view.initialGuideBlankProject = true
            verify(steps.text.startsWith("您可以：1.切换到顶部CORVEX绘制道路"))
            compare(view.guideRows.length, 4)
            canvas.routeCreationActive = true
            verify(!steps.visible)
            compare(findChild(view, "operationGuideHeader").text, "界面操作")
            canvas.routeCreationActive = false

            // Collapsed: the header and the toggle.
            mouseClick(findChild(view, "operationGuideToggle"))
            verify(view.operationGuideCollapsed)
            compare(window.width, findChild(view, "operationGuideHeader").implicitWidth + 5 + 18 + 14)
            mouseClick(findChild(view, "operationGuideToggle"))
            verify(!view.operationGuideCollapsed)

            // Gone while the application is in the back, the canvas blocked,
            // or the guide not wanted.
            shell.active = false
            verify(!window.visible)
            // Back in front, the windows are mapped anew.
            shell.active = true
            verify(!view.overlayWindowsEnabled)
            tryCompare(window, "visible", true, 1000)
            view.nativeCanvasQuickBlocked = true
            verify(!window.visible)
            view.nativeCanvasQuickBlocked = false
            view.operationGuideVisible = false
            verify(!window.visible)
            view.operationGuideVisible = true
            verify(window.visible)

            // A change of the shell's visibility maps the windows anew.
            shell.visibilityChanged()
            verify(!window.visible)
            tryCompare(window, "visible", true, 1000)
        }

        function test_toast() {
            const view = makeView()
            const window = toastWindow(view)
            view.showUserMessage("", "error")
            compare(view.toastRequestSerial, 0)
            verify(!window.visible)

            view.showUserMessage("  场景已保存。。", "")
            compare(view.toastMessage, "场景已保存")
            compare(view.toastLevel, "info")
            verify(window.visible)
            tryCompare(window, "opacity", 1, 1000)
            compare(window.width, 260)
            compare(window.y, 50 + 20 + 16 + 34 + 16)

            // A burst shows its last message; the same text plays again.
            view.showUserMessage("第一条", "warning")
            view.showUserMessage("第二条.", "error")
            compare(view.toastMessage, "第二条")
            compare(view.toastLevel, "error")
            compare(view.toastRequestSerial, 3)
            view.showUserMessage("第二条", "error")
            compare(view.toastRequestSerial, 4)
            compare(window.opacity, 0)
            compare(window.offset, -14)
            tryCompare(window, "opacity", 1, 1000)
            tryCompare(window, "offset", 0, 1000)

            // Gone while blocked, back after.
            view.nativeCanvasQuickBlocked = true
            verify(!window.visible)
            view.nativeCanvasQuickBlocked = false
            verify(window.visible)
            tryCompare(window, "visible", false, 4000)
        }

        // A message stays long enough to be read: a short one 2.2 s, the
        // unsaved-scene warning over 3.5 s, none beyond 10 s.
        function test_toastStaysToBeRead() {
            const view = makeView()
            view.showUserMessage("场景已保存。", "info")
            compare(view.toastShownMs, 2200)
            view.showUserMessage("当前场景未保存，请先保存或取消保存场景。", "warning")
            verify(view.toastShownMs >= 3500, view.toastShownMs)
            view.showUserMessage("很长的消息".repeat(40), "info")
            compare(view.toastShownMs, 10000)
        }

        function test_toastFollowsUserMessages() {
            const view = makeView({ operationGuideVisible: false })
            workspace.lastUserMessage = "仿真已经开始。"
            workspace.lastUserMessageLevel = "success"
            workspace.userMessageChanged()
            compare(view.toastMessage, "仿真已经开始")
            compare(view.toastLevel, "success")
            // Without the guide, the toast sits 8 pixels below the canvas's top.
            tryCompare(toastWindow(view), "y", 50 + 20 + 8, 1000)
            workspace.userMessageChanged()
            compare(view.toastRequestSerial, 2)
            const longText = "很长的消息".repeat(40)
            view.showUserMessage(longText, "info")
            compare(toastWindow(view).width, 520)
        }

        function test_historyShortcuts() {
            const view = makeView()
            view.forceActiveFocus()
            keySequence(StandardKey.Undo)
            compare(workspace.commands, ["undo"])
            compare(trovaAutoUiBridge.shortcuts, ["undo/qmlCanvas"])
            keySequence(StandardKey.Redo)
            compare(workspace.commands, ["undo", "redo"])

            canvas.routeCreationActive = true
            keySequence(StandardKey.Undo)
            keySequence(StandardKey.Redo)
            compare(canvas.calls, ["undo", "redo"])
            compare(workspace.commands.length, 2)

            // Not while blocked, running or typing.
            view.nativeCanvasBlocked = true
            keySequence(StandardKey.Undo)
            view.nativeCanvasBlocked = false
            workspace.simulationState = "PreviewRunning"
            keySequence(StandardKey.Undo)
            workspace.simulationState = "SimIdle"
            const field = createTemporaryObject(textFieldComponent, scene)
            field.forceActiveFocus()
            keySequence(StandardKey.Undo)
            compare(canvas.calls, ["undo", "redo"])
            view.forceActiveFocus()
            keySequence(StandardKey.Undo)
            compare(canvas.calls, ["undo", "redo", "undo"])
        }
    }
}
