import QtQuick 2.15
import "../../theme"

// The change statistics of the scene as a table: per object type the added,
// removed and changed counts, or, for a continuous scene, per setting
// whether it changed. Changes are bold in the accent colour.
Column {
    id: table

    // Maps with "label" and "added", "removed", "changed", or "modified".
    property var rows: []
    property bool continuousForm: false

    readonly property var columns: continuousForm ? ["设置区域", "编辑状态"] : ["对象类型", "新增", "删除", "更改"]
    readonly property real labelWidth: continuousForm ? widest(["设置区域"].concat(rows.map(function(row) {
        return String(row.label || "")
    }))) + 16 : 122
    readonly property real valueWidth: continuousForm ? widest(["编辑状态", "已更改", "未更改"]) + 20 : 60

    function widest(texts) {
        return texts.reduce(function(most, text) { return Math.max(most, metrics.advanceWidth(text)) }, 0)
    }

    function cells(row) {
        if (continuousForm)
            return [String(row.label || ""), row.modified === true ? "已更改" : "未更改"]
        var count = function(value) { return String(Number(value || 0)) }
        return [String(row.label || ""), count(row.added), count(row.removed), count(row.changed)]
    }

    function highlighted(text, column) {
        return column > 0 && (text === "已更改" || Number(text) > 0)
    }

    FontMetrics {
        id: metrics
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
    }

    Repeater {
        model: [table.columns].concat(table.rows.map(function(row) { return table.cells(row) }))

        Rectangle {
            id: tableRow

            readonly property bool header: index === 0

            width: table.labelWidth + (modelData.length - 1) * table.valueWidth
            height: 24
            color: header ? "transparent" : index % 2 ? AutoTheme.panelGlassMuted : AutoTheme.panelGlassSoft

            Row {
                anchors.fill: parent

                Repeater {
                    model: modelData

                    Text {
                        width: index === 0 ? table.labelWidth : table.valueWidth
                        height: 24
                        leftPadding: index === 0 ? 6 : 0
                        horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        textFormat: Text.PlainText
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 12
                        font.bold: table.highlighted(modelData, index) && !tableRow.header
                        color: tableRow.header ? AutoTheme.secondaryText
                             : table.highlighted(modelData, index) ? AutoTheme.actionBlue : AutoTheme.primaryText
                    }
                }
            }
        }
    }
}
