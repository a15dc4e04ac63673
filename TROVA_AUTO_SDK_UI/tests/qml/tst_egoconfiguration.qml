import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/egos"
import "qrc:/TrovaAutoUi/qml/workspace/egos/AutoEgoConfiguration.js" as Ego
import "qrc:/TrovaAutoUi/qml/theme"

// "主车配置" and the rules it shares with the link's status displays.
Item {
    id: scene
    width: 1000
    height: 700

    QtObject {
        id: controller

        property var externalEgoItems: []
        property bool sceneEditLocked: false
        property var sent: []
        property var logged: []
        property string refusal: ""
        property string lastUserMessage: ""
        signal workspaceSnapshotChanged()

        function requestEditCommand(key, payload) {
            sent.push({ key: key, payload: payload })
            lastUserMessage = refusal
            return refusal === ""
        }
        function requestExternalCommunicationCommand(key, payload) { sent.push({ key: key, payload: payload }); return true }
        function beginAutoHistoryTransaction(label) { return true }
        function endAutoHistoryTransaction() { return true }
        function recordEgoConfigurationSelection(id, phase) { logged.push(phase + " " + id) }
    }

    AutoEgoConfigurationDialog {
        id: dialog
        workspaceController: controller
        pageWidth: scene.width
        pageHeight: scene.height
    }

    TestCase {
        name: "EgoConfiguration"
        when: windowShown

        readonly property var builtin: ({ id: -3, name: "虚拟小客车（WSAD控制）", builtin: true, manualDriveSlot: "A" })

        function user(id, name, port) {
            return { id: id, name: name, remotePort: port, remoteHost: "127.0.0.1", lengthMeters: 4.8, widthMeters: 2,
                     heightMeters: 1.6, maxSpeedKmh: 120, maxAcceleration: 3, maxDeceleration: 6,
                     controlTimeoutMs: 1000, reconnectIntervalMs: 2000 }
        }

        function findChild(object, name) {
            for (var i = 0; i < object.children.length; ++i) {
                var child = object.children[i]
                if (child.objectName === name)
                    return child
                var inner = findChild(child, name)
                if (inner)
                    return inner
            }
            return null
        }

        function cleanup() {
            dialog.close()
            controller.sceneEditLocked = false
            controller.sent = []
            controller.logged = []
            controller.refusal = ""
        }

        function test_nextFreeName() {
            compare(Ego.nextFreeName([]), "被测车辆（1）")
            compare(Ego.nextFreeName([user(1, "被测车辆（1）", 1), user(2, " 被测车辆（3） ", 2)]), "被测车辆（2）")
        }

        function test_nextFreePort_data() {
            return [
                { tag: "none", ports: [], port: 6202 },
                { tag: "6202 and 6210", ports: [6202, 6210], port: 6211 },
                { tag: "65535 in use", ports: [6202, 65535], port: 6203 },
                { tag: "below the range", ports: [80, 6201], port: 6202 }
            ]
        }

        function test_nextFreePort(data) {
            compare(Ego.nextFreePort(data.ports.map(function(port, i) { return user(i + 1, "n" + i, port) })),
                    data.port)
        }

        function test_copyName() {
            compare(Ego.copyName(" A ", []), "A 副本")
            compare(Ego.copyName("A", [user(1, "a 副本", 1)]), "A 副本 2")
            compare(Ego.copyName("", []), "被测车辆 副本")
        }

        function test_portZeroIsNoPort() {
            compare(Ego.fieldValue(user(1, "x", 0), "remotePort"), "")
            compare(Ego.fieldValue({ maxDeceleration: -6 }, "maxDeceleration"), 6)
        }

        function test_builtinsAreReadOnly() {
            controller.externalEgoItems = [builtin, user(4, "算法车", 6202)]
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.selectedEgoId, -3)
            compare(findChild(dialog.contentItem, "egoSourceText").text, "使用 W / S / A / D 键进行手动驾驶控制。")
            verify(!dialog.fieldsEnabled)
            verify(!findChild(dialog.contentItem, "egoTestButton").visible)
            compare(controller.logged[0], "dialog-open -3")
        }

        function test_editingAndDuplicates() {
            controller.externalEgoItems = [user(4, "算法车", 6202), user(5, "其他车", 6203)]
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.footerText, "当前配置未修改")
            var name = findChild(dialog.contentItem, "egoNameField")
            name.field.text = " 其他车 "
            name.edited()
            verify(dialog.duplicateEgoName)
            verify(!dialog.saveEnabled)
            compare(dialog.footerText, "名称与已有被测车辆重复，请修改后保存")
            // Typing the old value back leaves no change.
            name.field.text = "算法车"
            name.edited()
            verify(!dialog.configurationModified)
            // A port field left empty cannot be saved.
            var port = findChild(dialog.contentItem, "egoPortField")
            port.field.text = ""
            port.edited()
            verify(dialog.configurationModified)
            verify(!dialog.saveEnabled)
        }

        function test_newVehicleAndCopy() {
            controller.externalEgoItems = [user(4, "被测车辆（1）", 6202)]
            dialog.open()
            tryCompare(dialog, "opened", true)
            dialog.beginCreate()
            compare(dialog.form.name, "被测车辆（2）")
            compare(dialog.form.remotePort, "6203")
            verify(dialog.saveEnabled)
            dialog.save()
            compare(controller.sent[0].key, "externalEgo.create")
            compare(controller.sent[0].payload.id, 0)
            compare(controller.sent[0].payload.remotePort, 6203)
            compare(controller.sent[0].payload.maxDeceleration, 6)
            // The host's list did not bring the new vehicle.
            compare(controller.logged[controller.logged.length - 1], "create-refresh-missing 0")
            dialog.beginCopy(controller.externalEgoItems[0])
            compare(dialog.form.name, "被测车辆（1） 副本")
            tryCompare(controller.sent, "length", 2)
            compare(controller.sent[1].payload.name, "被测车辆（1） 副本")
        }

        // The dialog covers the page's message line: a refused save or
        // removal says why in the dialog, until the form changes.
        function test_refusalsShowInTheDialog() {
            controller.externalEgoItems = [user(4, "算法车", 6202)]
            dialog.open()
            tryCompare(dialog, "opened", true)
            var speed = findChild(dialog.contentItem, "egoSpeedField")
            speed.field.text = "1308"
            speed.edited()
            controller.refusal = "最大速度须大于 0 且不超过 1000 km/h。"
            dialog.save()
            compare(dialog.footerText, controller.refusal)
            compare(String(dialog.footerColor), String(AutoTheme.dangerRed))
            speed.field.text = "130"
            speed.edited()
            compare(dialog.footerText, "当前配置已修改，尚未保存")
            controller.refusal = "被测车辆正在运行，不能删除。"
            dialog.remove(controller.externalEgoItems[0])
            compare(dialog.footerText, controller.refusal)
        }

        function cards() {
            var list = findChild(dialog.contentItem, "egoCardList")
            var found = []
            for (var i = 0; i < list.contentItem.children.length; ++i) {
                var child = list.contentItem.children[i]
                if (child.entry !== undefined)
                    found.push(child)
            }
            return found.sort(function(a, b) { return a.y - b.y })
        }

        function button(card, text) {
            var row = card.children[card.children.length - 1]
            for (var i = 0; i < row.children.length; ++i) {
                if (row.children[i].text === text)
                    return row.children[i]
            }
            return null
        }

        // The list's cards: a click picks, 复制 saves a copy, 删除 drops a
        // card not yet saved.
        function test_cardsPickCopyAndDrop() {
            controller.externalEgoItems = [user(4, "算法车", 6202), user(5, "其他车", 6203)]
            dialog.open()
            tryCompare(dialog, "opened", true)
            tryCompare(cards(), "length", 2)
            mouseClick(cards()[1], 20, 10)
            compare(dialog.selectedEgoId, 5)
            verify(controller.logged.indexOf("card-click 5") >= 0)

            mouseClick(button(cards()[0], "复制"))
            tryCompare(controller.sent, "length", 1)
            compare(controller.sent[0].key, "externalEgo.create")
            compare(controller.sent[0].payload.name, "算法车 副本")

            dialog.beginCreate()
            tryCompare(cards(), "length", 3)
            var fresh = cards()[2]
            verify(fresh.isNew)
            verify(!button(fresh, "复制").visible)
            mouseClick(button(fresh, "删除"))
            verify(!dialog.creatingConfig)
            tryCompare(cards(), "length", 2)
        }

        function test_readOnlyDuringARun() {
            controller.externalEgoItems = [user(4, "算法车", 6202)]
            controller.sceneEditLocked = true
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.footerText, "仿真运行中，仅可查看配置")
            verify(!dialog.fieldsEnabled)
            dialog.beginCreate()
            verify(!dialog.creatingConfig)
        }

        function test_statusTexts() {
            var items = [user(1, "a", 1), user(2, "b", 2)]
            items[0].communicationConnected = true
            items[0].algorithmOnline = true
            compare(Ego.buttonText(items), "主车：1/2 在线")
            compare(Ego.summaryTone(items), "warning")
            compare(Ego.buttonText([]), "主车：未配置")
            compare(Ego.summaryTone([{ communicationState: "Reconnecting" }]), "warning")
            compare(Ego.summaryTone([{ communicationState: "error" }]), "danger")
            compare(Ego.heartbeatAgeText({ communicationLastHeartbeatUtcMs: 10000 }, 11200), "刚刚")
            compare(Ego.heartbeatAgeText({ communicationLastHeartbeatUtcMs: 10000 }, 12500), "2.5 s前")
            compare(Ego.heartbeatAgeText({}, 12500), "无")
            compare(Ego.latencyText({ communicationHeartbeatRttMs: 3.6 }), "4 ms")
            compare(Ego.latencyText({}), "--")
        }
    }
}
