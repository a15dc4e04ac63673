import QtQuick 2.15
import "../../components"
import "../../theme"

// What the page shows while the simulator's own window is in front.
Rectangle {
    id: card

    property string iconRoot

    objectName: "compatibilityCard"
    height: compatColumn.implicitHeight + 48
    radius: AutoTheme.panelRadius
    color: AutoTheme.panel
    border.width: 1
    border.color: AutoTheme.panelBorder

    Column {
        id: compatColumn

        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        AutoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            source: card.iconRoot + "compat.svg"
            color: AutoTheme.cyan
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "CORVEX 兼容窗口"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 18
            font.bold: true
            color: AutoTheme.primaryText
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "已切换到 CORVEX。可使用返回条或 Ctrl+Tab 回到 TROVA DUDA；当前路网和仿真状态会保持不变。"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.secondaryText
            wrapMode: Text.Wrap
        }
    }
}
