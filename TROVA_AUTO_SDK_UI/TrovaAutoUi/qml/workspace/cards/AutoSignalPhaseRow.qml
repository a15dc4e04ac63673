import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoSignalCard.js" as Signal

// One phase of a signal controller card: name, colour bar (opens the colour
// editor) and the lamps it drives, chosen from the card's pool.
RowLayout {
    id: row

    property Item body
    property int rowIndex: 0
    readonly property var phaseRow: body.rows[rowIndex] || ({ name: "", colors: [], lamps: [] })
    readonly property var offered: Signal.offeredLamps(body.lamps, body.rows, rowIndex)

    function commitIfChanged() {
        if (body.phases[rowIndex] && Signal.rowDiffers(phaseRow, body.phases[rowIndex]))
            body.commit()
    }

    function toggleLamp(id) {
        var lamps = phaseRow.lamps.slice()
        var at = lamps.indexOf(id)
        if (at >= 0)
            lamps.splice(at, 1)
        else
            lamps.push(id)
        body.rows[rowIndex].lamps = lamps
        body.touch()
    }

    spacing: 6

    AutoTextField {
        objectName: "phaseName_" + row.rowIndex
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        placeholderText: "相位名称"
        enabled: row.body.editable
        text: row.phaseRow.name
        onTextEdited: {
            row.body.rows[row.rowIndex].name = text
            row.body.touch()
        }
        onEditingFinished: row.body.commit()
    }

    Rectangle {
        objectName: "phaseColours_" + row.rowIndex
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        height: 28
        radius: 4
        clip: true
        color: AutoTheme.panelDeep
        opacity: row.body.editable ? 1 : AutoTheme.disabledOpacity

        Row {
            anchors.fill: parent

            Repeater {
                model: row.phaseRow.colors

                Rectangle {
                    width: parent.width * Number(modelData.interval) / Math.max(1, Signal.total(row.phaseRow.colors))
                    height: parent.height
                    color: Signal.colourFill(modelData.color)
                }
            }
        }
        MouseArea {
            id: colourArea
            anchors.fill: parent
            enabled: row.body.editable
            hoverEnabled: true
            onClicked: row.body.openColourEditor(row.rowIndex)
        }
        AutoHoverTip {
            shown: colourArea.containsMouse
            text: Signal.colourToolTip(row.phaseRow.colors)
        }
    }

    Rectangle {
        id: selector

        objectName: "phaseLamps_" + row.rowIndex
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        height: 28
        radius: 4
        color: AutoTheme.panelDeep
        border.width: 1
        border.color: AutoTheme.panelBorderMuted
        opacity: row.body.editable ? 1 : AutoTheme.disabledOpacity

        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: 6
            width: parent.width - 24
            elide: Text.ElideRight
            text: row.phaseRow.lamps.length > 0 ? row.phaseRow.lamps.join("、") : "请选择关联的信号灯头"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: row.phaseRow.lamps.length > 0 ? AutoTheme.primaryText : AutoTheme.mutedText
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: lampList.visible ? "▴" : "▾"
            color: AutoTheme.secondaryText
        }
        MouseArea {
            anchors.fill: parent
            enabled: row.body.editable
            onClicked: {
                if (lampList.visible)
                    lampList.close()
                else if (Date.now() - row.body.lampListClosedAt >= 250)
                    lampList.open()
            }
        }

        Popup {
            id: lampList

            objectName: "lampList_" + row.rowIndex
            y: selector.height
            width: selector.width
            height: Math.min(172, Math.max(38, row.offered.length * 34 + 4))
            padding: 2
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            onClosed: {
                row.body.lampListClosedAt = Date.now()
                row.commitIfChanged()
            }
            background: Rectangle {
                color: AutoTheme.panel
                border.width: 1
                border.color: AutoTheme.panelBorder
                radius: 4
            }

            ListView {
                anchors.fill: parent
                clip: true
                model: row.offered

                delegate: Row {
                    width: ListView.view.width
                    height: 34
                    spacing: 6

                    CheckBox {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: row.phaseRow.lamps.indexOf(modelData) >= 0
                        onClicked: row.toggleLamp(modelData)

                        AutoFocusRing {
                            anchors.margins: 1
                            owner: parent
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 110
                        text: String(modelData)
                        font.family: AutoTheme.fontFamily
                        color: AutoTheme.primaryText

                        TapHandler {
                            onTapped: row.toggleLamp(modelData)
                        }
                    }
                    AutoActionButton {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48
                        text: "定位"
                        onClicked: row.body.panel.canvasController.locateSignalLamp(modelData)
                    }
                }
            }
            Text {
                anchors.centerIn: parent
                visible: row.offered.length === 0
                text: row.body.lamps.length === 0 ? "当前路网没有可关联的信号灯头" : "可关联灯头均已被其他相位选择"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.mutedText
            }
        }
    }

    AutoActionButton {
        Layout.preferredWidth: 44
        danger: true
        text: "删除"
        enabled: row.body.editable && !row.body.panel.routeDrawing
        onClicked: row.body.controller.requestEditCommand("signal.removePhase",
                                                          { phaseId: row.phaseRow.phaseId })
    }
}
