import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../components"
import "../../theme"

// A titled table of the monitor panel: header cells by share of the width,
// 34 px rows 4 px apart, alternately shaded, centred elided 10 px texts; 38 px
// high when empty (showing emptyText), else its content up to 190 px with a
// scroll bar. cellsOf(model) gives a row's cells: { text, color, bold, tip }.
Column {
    id: table

    property string title
    property var headers: []
    property var model
    property string emptyText
    property var cellsOf: function(row) { return [] }
    property string selectedId: ""
    property AutoToolWindowTip tip: null
    readonly property alias list: rows

    signal rowClicked(string id)

    spacing: 6

    Text {
        text: table.title
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        color: AutoTheme.primaryText
    }

    Row {
        width: table.width

        Repeater {
            model: table.headers

            Text {
                width: table.width * modelData.share
                text: modelData.text
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.family: AutoTheme.fontFamily
                font.pixelSize: 10
                color: AutoTheme.mutedText
            }
        }
    }

    ListView {
        id: rows

        objectName: table.objectName + "List"
        width: table.width
        height: count === 0 ? 38 : Math.min(contentHeight, 190)
        clip: true
        spacing: 4
        model: table.model
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: rows.contentHeight > rows.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        Text {
            anchors.centerIn: parent
            visible: rows.count === 0
            text: table.emptyText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.mutedText
        }

        delegate: Rectangle {
            id: rowItem

            readonly property var cells: table.cellsOf(model)
            readonly property string rowId: model.id !== undefined ? String(model.id) : ""

            width: rows.width
            height: 34
            radius: AutoTheme.smallRadius
            color: rowId.length > 0 && rowId === table.selectedId ? AutoTheme.semanticBlueSoft
                 : index % 2 === 0 ? AutoTheme.panelAlt : AutoTheme.panelDeep

            MouseArea {
                anchors.fill: parent
                onClicked: table.rowClicked(rowItem.rowId)
            }

            Row {
                anchors.fill: parent

                Repeater {
                    model: rowItem.cells

                    Text {
                        width: rowItem.width * table.headers[index].share
                        height: rowItem.height
                        text: modelData.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 10
                        font.bold: !!modelData.bold
                        color: modelData.color || AutoTheme.primaryText

                        MouseArea {
                            anchors.fill: parent
                            enabled: !!modelData.tip && table.tip !== null
                            hoverEnabled: true
                            acceptedButtons: Qt.NoButton
                            onEntered: table.tip.show(parent, modelData.tip)
                            onExited: table.tip.hide()
                        }
                    }
                }
            }
        }
    }
}
