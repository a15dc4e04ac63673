import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A table of the evaluation panel: a header row and rows of cells, each
// cell { text, color, bold } and each row { cells, tooltip }.
Rectangle {
    id: table

    property var columns: []
    // Relative column widths; equal when empty.
    property var columnWeights: []
    property var rows: []
    property int rowHeight: 38
    property int headerHeight: 32

    function columnWidth(i) {
        var total = 0
        for (var c = 0; c < columns.length; ++c)
            total += columnWeights.length > c ? columnWeights[c] : 1
        return width * (columnWeights.length > i ? columnWeights[i] : 1) / Math.max(1, total)
    }

    implicitHeight: headerHeight + rows.length * rowHeight + 2
    radius: AutoTheme.smallRadius
    color: AutoTheme.panelDeep
    border.color: AutoTheme.panelBorderMuted

    Column {
        anchors.fill: parent
        anchors.margins: 1

        Row {
            height: table.headerHeight

            Repeater {
                model: table.columns

                Text {
                    width: table.columnWidth(index)
                    height: table.headerHeight
                    leftPadding: 8
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                    color: AutoTheme.secondaryText
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }

        Repeater {
            objectName: "evaluationTableRows"
            model: table.rows

            Rectangle {
                id: rowItem

                readonly property var row: modelData

                width: table.width - 2
                height: table.rowHeight
                color: rowHover.hovered ? AutoTheme.hoverBlue : (index % 2 ? AutoTheme.panelAlt : "transparent")

                HoverHandler { id: rowHover }

                Row {
                    anchors.fill: parent

                    Repeater {
                        model: rowItem.row.cells

                        Text {
                            width: table.columnWidth(index)
                            height: table.rowHeight
                            leftPadding: 8
                            text: modelData.text
                            textFormat: Text.PlainText
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 12
                            font.bold: !!modelData.bold
                            color: modelData.color ? modelData.color : AutoTheme.primaryText
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }

                AutoToolTip {
                    visible: rowHover.hovered && !!rowItem.row.tooltip
                    text: rowItem.row.tooltip || ""
                }
            }
        }
    }
}
