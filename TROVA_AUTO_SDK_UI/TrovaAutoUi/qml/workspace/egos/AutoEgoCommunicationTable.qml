import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../theme"
import "AutoEgoConfiguration.js" as Ego

// The run metrics page's "通信状态": the user vehicles of a live run with
// the route each drives, its address, link state and heartbeat latency.
ColumnLayout {
    id: table

    property QtObject workspaceController

    readonly property bool live: workspaceController !== null && workspaceController.simulationMode === "live"
    readonly property var items: live ? workspaceController.liveCommunicationItems : []
    readonly property int onlineCount: items.filter(Ego.online).length
    readonly property string tone: Ego.summaryTone(items)
    readonly property var columns: [{ title: "被测主车名称", width: 0.24 }, { title: "关联主车路径名称", width: 0.24 },
                                    { title: "IP", width: 0.2 }, { title: "状态", width: 0.14 },
                                    { title: "网络延迟", width: 0.18 }]

    function cells(item) {
        return [Ego.displayName(item), item.routingName ? String(item.routingName) : "--", Ego.endpointText(item),
                Ego.online(item) ? "已连接" : "未连接", Ego.latencyText(item)]
    }

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: "通信状态"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: AutoTheme.primaryText
        }
        Text {
            objectName: "egoCommunicationCount"
            text: table.items.length === 0 ? "无外部主车" : table.onlineCount + "/" + table.items.length + " 在线"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: table.tone === "success" ? AutoTheme.successGreen
                   : table.tone === "warning" ? AutoTheme.warningOrange
                   : table.tone === "danger" ? AutoTheme.dangerRed : AutoTheme.mutedText
        }
    }

    Row {
        Layout.fillWidth: true
        visible: table.items.length > 0
        Repeater {
            model: table.columns
            Text {
                width: table.width * modelData.width
                text: modelData.title
                elide: Text.ElideRight
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.mutedText
            }
        }
    }

    Repeater {
        model: table.items
        Row {
            readonly property var item: modelData
            Layout.fillWidth: true
            Repeater {
                model: table.cells(parent.item)
                Text {
                    width: table.width * table.columns[index].width
                    text: modelData
                    elide: Text.ElideRight
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: index === 3 && Ego.online(parent.item) ? AutoTheme.successGreen : AutoTheme.primaryText
                }
            }
        }
    }

    Text {
        visible: table.items.length === 0
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: table.live ? "本场景没有选择用户外部主车" : "虚拟仿真由内置控制，无外部主车通信"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.mutedText
    }
}
