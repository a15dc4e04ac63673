import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/help"

// The settings dialog over a stand-in bridge that records every write, and
// the real update controller.
Item {
    id: scene
    width: 1000
    height: 800

    Component {
        id: bridgeComponent

        QtObject {
            property bool loggingEnabled: true
            property string loggingMinimumLevel: "info"
            property int loggingMaximumSizeMb: 500
            property string applicationVersion: "1.2.3"
            property var writes: []
            property string copied

            onLoggingEnabledChanged: writes = writes.concat(["enabled"])
            onLoggingMinimumLevelChanged: writes = writes.concat(["level"])
            onLoggingMaximumSizeMbChanged: writes = writes.concat(["size"])

            function copyTextToClipboard(text) {
                copied = text
                return true
            }
        }
    }

    Component {
        id: hostComponent

        QtObject {
            property string appFont: "Microsoft YaHei UI"
            property bool controllerReady: false
            property QtObject updateController: trovaAutoUiBridge.updateController
        }
    }

    Component {
        id: dialogComponent
        AutoSettingsDialog {}
    }

    TestCase {
        name: "AutoSettingsDialog"
        when: windowShown

        function openDialog(bridgeValues) {
            var bridge = createTemporaryObject(bridgeComponent, scene, bridgeValues || {})
            var host = createTemporaryObject(hostComponent, scene)
            var dialog = createTemporaryObject(dialogComponent, scene, { host: host, trovaAutoUiBridge: bridge })
            bridge.writes = []
            dialog.open()
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function field(dialog, name) {
            return findChild(dialog.contentItem, name)
        }

        function test_sizeLimits() {
            var dialog = openDialog()
            var size = field(dialog, "loggingSizeField")
            var save = field(dialog, "saveSettingsButton")
            compare(size.text, "500")
            verify(save.enabled)

            size.text = "9"
            verify(!dialog.loggingMaximumSizeInRange)
            verify(!save.enabled)
            size.text = ""
            verify(!save.enabled)
            size.text = "10"
            verify(save.enabled)
            size.text = "100000"
            verify(save.enabled)
            size.forceActiveFocus()
            size.cursorPosition = size.text.length
            keyClick(Qt.Key_0)
            compare(size.text, "100000")

            // Logging off: the size is neither checked nor written.
            size.text = "9"
            mouseClick(field(dialog, "loggingEnabledToggle"))
            verify(!dialog.loggingEnabledDraft)
            verify(!size.enabled)
            verify(save.enabled)
            mouseClick(save)
            tryCompare(dialog, "visible", false)
            compare(dialog.trovaAutoUiBridge.writes, ["enabled"])
        }

        function test_savingWritesOnlyWhatChanged() {
            var dialog = openDialog({ loggingMinimumLevel: "verbose" })
            var combo = field(dialog, "loggingLevelCombo")
            compare(combo.currentIndex, 0)
            compare(dialog.loggingMinimumLevelDraft, "verbose")
            field(dialog, "loggingSizeField").text = "800"
            verify(dialog.applyConfiguration())
            compare(dialog.trovaAutoUiBridge.writes, ["size"])
            compare(dialog.trovaAutoUiBridge.loggingMaximumSizeMb, 800)
            compare(dialog.trovaAutoUiBridge.loggingMinimumLevel, "verbose")
        }

        function test_cancelDiscardsTheDrafts() {
            var dialog = openDialog()
            mouseClick(field(dialog, "loggingEnabledToggle"))
            field(dialog, "loggingSizeField").text = "42"
            dialog.close()
            tryCompare(dialog, "visible", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            verify(dialog.loggingEnabledDraft)
            compare(field(dialog, "loggingSizeField").text, "500")
            compare(dialog.trovaAutoUiBridge.writes, [])
        }

        function test_updatesShownButNotOffered() {
            var dialog = openDialog()
            var check = field(dialog, "checkUpdatesButton")
            var toggle = field(dialog, "automaticUpdatesToggle")
            compare(check.text, "检测更新")
            verify(!check.enabled)
            verify(!toggle.enabled)
            verify(toggle.checked)
            verify(!field(dialog, "continuousSceneToggle").enabled)
        }

        function test_copiesTheAgentPrompt() {
            var dialog = openDialog()
            mouseClick(field(dialog, "agentPromptCopyButton"))
            compare(dialog.trovaAutoUiBridge.copied, "连接 TROVA DUDA，帮我")
        }
    }
}
