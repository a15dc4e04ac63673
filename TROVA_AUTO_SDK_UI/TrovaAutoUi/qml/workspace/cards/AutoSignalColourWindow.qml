import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../../components"
import "../../theme"
import "AutoSignalCard.js" as Signal

// The colour editor of a signal controller card: a frameless tool window
// over a working copy of one phase's colours, taken only when they add up
// to the card's cycle.
Window {
    id: editor

    property Item body
    property int rowIndex: -1
    property var colours: []
    readonly property var hostWindow: body && body.panel ? body.panel.hostWindow || null : null
    readonly property real cycle: Number(body ? body.cycleText : 0)
    readonly property real totalTime: Signal.total(colours)
    readonly property bool matches: totalTime === cycle

    function openFor(index) {
        rowIndex = index
        colours = Signal.colourList(body.rows[index].colors)
        var owner = body.Window.window
        transientParent = hostWindow && hostWindow.transientWindow ? hostWindow.transientWindow : owner
        // The workbench's view sits inside the shell window, so its own x
        // and y are not on the screen: centre on where its content lies.
        if (owner) {
            var origin = owner.contentItem.mapToGlobal(0, 0)
            x = origin.x + (owner.width - width) / 2
            y = origin.y + (owner.height - height) / 2
        }
        show()
        raise()
        requestActivate()
    }

    function setEntry(index, field, value) {
        var list = colours.slice()
        list[index] = Object.assign({}, list[index])
        list[index][field] = value
        colours = list
    }

    function accept() {
        body.rows[rowIndex].colors = colours.slice()
        body.touch()
        body.commit()
        close()
    }

    width: 420
    height: 420
    flags: Qt.Tool | Qt.FramelessWindowHint
    color: AutoTheme.panel
    onVisibleChanged: if (!visible) { colours = []; rowIndex = -1 }

    Connections {
        target: editor.hostWindow
        ignoreUnknownSignals: true
        function onActiveChanged() { if (editor.hostWindow && !editor.hostWindow.active && !editor.active) editor.close() }
        function onVisibilityChanged() {
            if (editor.hostWindow.visibility === Window.Minimized || editor.hostWindow.visibility === Window.Hidden)
                editor.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: AutoTheme.panelBorder

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: (editor.rowIndex >= 0 && editor.body.rows[editor.rowIndex]
                           ? editor.body.rows[editor.rowIndex].name : "相位") + " · 灯色设置"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: AutoTheme.primaryText
                }
                AutoActionButton {
                    text: "×"
                    width: 32
                    onClicked: editor.close()
                }
            }

            Text {
                objectName: "colourCheckLine"
                text: editor.matches ? "总时长 " + editor.totalTime + "s · 周期 " + editor.cycle + "s"
                                     : "总时长 " + editor.totalTime + "s 与周期 " + editor.cycle + "s 不一致，不能保存"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: editor.matches ? AutoTheme.secondaryText : AutoTheme.warningOrange
            }

            RowLayout {
                Layout.fillWidth: true
                Repeater {
                    model: ["灯色", "时长（s）", ""]
                    Text {
                        Layout.fillWidth: index < 2
                        Layout.preferredWidth: index < 2 ? 1 : 56
                        text: modelData
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 11
                        color: AutoTheme.mutedText
                    }
                }
            }

            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 4
                model: editor.colours.length

                delegate: RowLayout {
                    width: ListView.view.width
                    spacing: 6

                    AutoComboBox {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        model: Signal.colourCodes.map(function(entry) { return entry.label })
                        currentIndex: Math.max(0, Signal.colourCodes.map(function(entry) { return entry.code })
                                                      .indexOf((editor.colours[index] || {}).color))
                        onActivated: editor.setEntry(index, "color", Signal.colourCodes[currentIndex].code)
                    }
                    AutoTextField {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        objectName: "colourDuration_" + index
                        placeholderText: "时长（s）"
                        readonly property var entry: editor.colours[index]
                        text: entry ? String(entry.interval) : ""
                        validator: IntValidator { bottom: 1 }
                        // Each keystroke that leaves a valid duration counts, so
                        // the total and "确定" follow the typing.
                        onTextChanged: if (entry && acceptableInput && Number(text) !== entry.interval)
                                           editor.setEntry(index, "interval", Number(text))
                    }
                    AutoActionButton {
                        objectName: "deleteColour_" + index
                        Layout.preferredWidth: 56
                        danger: true
                        text: "删除"
                        enabled: editor.colours.length > 1
                        onClicked: {
                            var list = editor.colours.slice()
                            list.splice(index, 1)
                            editor.colours = list
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                AutoActionButton {
                    objectName: "addColourButton"
                    text: "新增灯色"
                    enabled: editor.colours.length < 32
                    onClicked: editor.colours = editor.colours.concat([{ color: "R", interval: 1 }])
                }
                Item {
                    Layout.fillWidth: true
                }
                AutoActionButton {
                    text: "取消"
                    onClicked: editor.close()
                }
                AutoActionButton {
                    objectName: "acceptColoursButton"
                    primary: true
                    text: "确定"
                    enabled: editor.colours.length > 0 && editor.matches
                    onClicked: editor.accept()
                }
            }
        }
    }
}
