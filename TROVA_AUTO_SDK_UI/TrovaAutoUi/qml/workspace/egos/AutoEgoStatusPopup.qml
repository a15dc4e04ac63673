import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../../components"
import "../../theme"
import "AutoEgoConfiguration.js" as Ego

// The pop-up of the status bar's vehicle button: every user vehicle under
// test with its link state, address and last heartbeat. A frameless tool
// window, so that the native canvas cannot cover it; it closes as soon as
// it loses activation, and a click on the button just after that does not
// open it again.
Window {
    id: popup

    property QtObject workspaceController
    property Item anchorButton: null
    property Item boundary: null
    property double closedAtMs: 0
    property double nowMs: Date.now()

    readonly property var items: workspaceController ? Ego.userItems(workspaceController.externalEgoItems) : []
    readonly property int onlineCount: items.filter(Ego.online).length
    readonly property int widestLine: {
        var widest = 10
        for (var i = 0; i < items.length; ++i) {
            var item = items[i]
            widest = Math.max(widest, Ego.displayName(item).length + 3 + 5,
                              addressLine(item).length)
        }
        return widest
    }

    function addressLine(item) {
        return "地址：" + Ego.endpointText(item) + "   最近心跳：" + Ego.heartbeatAgeText(item, nowMs)
    }

    function toggle() {
        if (visible) {
            close()
            return
        }
        if (Date.now() - closedAtMs < 250)
            return
        if (workspaceController)
            workspaceController.refreshExternalCommunicationStatus()
        nowMs = Date.now()
        reposition()
        show()
        raise()
        requestActivate()
    }

    function reposition() {
        if (!anchorButton || !boundary)
            return
        var left = anchorButton.mapToItem(boundary, 0, 0).x + anchorButton.width / 2 - width / 2
        left = Math.max(8, Math.min(left, boundary.width - 8 - width))
        var top = Math.max(8, anchorButton.mapToItem(boundary, 0, 0).y - height - 6)
        var origin = boundary.mapToGlobal(left, top)
        x = Math.round(origin.x)
        y = Math.round(origin.y)
    }

    flags: Qt.Tool | Qt.FramelessWindowHint
    color: "transparent"
    width: Math.max(280, Math.min(420, 38 + 7 * widestLine))
    height: Math.max(146, Math.min(500, 78 + 68 * items.length))
    onActiveChanged: {
        if (!active && visible) {
            closedAtMs = Date.now()
            close()
        }
    }

    Timer {
        interval: 1000
        repeat: true
        running: popup.visible
        onTriggered: popup.nowMs = Date.now()
    }

    Rectangle {
        anchors.fill: parent
        radius: AutoTheme.panelRadius
        color: AutoTheme.panel
        border.width: 1
        border.color: AutoTheme.panelBorderSoft

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: "被测主车通信  " + popup.onlineCount + " / " + popup.items.length + " 在线"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: AutoTheme.primaryText
                }
                AutoActionButton {
                    text: "刷新"
                    onClicked: {
                        popup.workspaceController.refreshExternalCommunicationStatus()
                        popup.nowMs = Date.now()
                    }
                }
            }

            Text {
                visible: popup.items.length === 0
                text: "尚未配置用户被测主车"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.mutedText
            }

            Repeater {
                model: popup.items

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 60
                    radius: AutoTheme.smallRadius
                    color: AutoTheme.panelGlassMuted

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 4
                        RowLayout {
                            Text {
                                Layout.fillWidth: true
                                text: Ego.displayName(modelData)
                                elide: Text.ElideRight
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 12
                                font.bold: true
                                color: AutoTheme.primaryText
                            }
                            Text {
                                text: Ego.online(modelData) ? "已连接" : "未连接"
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 12
                                color: Ego.online(modelData) ? AutoTheme.successGreen : AutoTheme.mutedText
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: popup.addressLine(modelData)
                            elide: Text.ElideRight
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.secondaryText
                        }
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }
    }
}
