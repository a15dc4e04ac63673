import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// The lane-change model in three tabs: what makes a vehicle change lanes,
// which gaps it accepts, and how it moves over. The tab shown persists
// while the dialog exists.
Item {
    id: panel

    property QtObject dialog
    property int currentTab: 0
    readonly property real preferredContentWidth: 588
    readonly property real preferredContentHeight: content.implicitHeight
    readonly property var tabs: ["动机产生", "间隙选择", "轨迹执行"]

    implicitHeight: content.implicitHeight

    component Note: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.mutedText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    component Caption: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.secondaryText
    }

    component Heading: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 13
        font.bold: true
        color: AutoTheme.primaryText
    }

    component InlineField: AutoParameterField {
        labelAbove: false
        fieldWidth: 70
    }

    // "在期望速度是 … (km/h) 时，变道阈值是 … (km/h)"
    component SpeedRow: RowLayout {
        id: speedRow

        property QtObject dialog
        property string prefix
        property string speedKey
        property string thresholdKey

        spacing: 6
        Caption { text: "    " + speedRow.prefix }
        InlineField { dialog: speedRow.dialog; key: speedRow.speedKey }
        Caption { text: "(km/h) 时，变道阈值是" }
        InlineField { dialog: speedRow.dialog; key: speedRow.thresholdKey }
        Caption { text: "(km/h)" }
    }

    component ForceRow: ColumnLayout {
        id: forceRow

        property QtObject dialog
        property string title
        property string modeKey
        property string valueKey
        readonly property var modes: ["车辆期望速度(m/s)的", "车辆长度(m)的", "固定长度"]

        spacing: 4
        Caption { text: forceRow.title }
        RowLayout {
            spacing: 6
            Caption { text: "    与强制变道点的距离小于" }
            AutoComboBox {
                objectName: "choice_" + forceRow.modeKey
                Layout.preferredWidth: 170
                model: forceRow.modes
                currentIndex: forceRow.dialog ? Math.max(0, Number(forceRow.dialog.draftValues[forceRow.modeKey] || 0))
                                              : 0
                onActivated: forceRow.dialog.setValue(forceRow.modeKey, index)
            }
            AutoParameterField { dialog: forceRow.dialog; key: forceRow.valueKey; labelAbove: false; fieldWidth: 80 }
            Caption { text: "(倍)" }
        }
    }

    component GapGroup: ColumnLayout {
        id: gapGroup

        property QtObject dialog
        property string title
        property string front
        property string rear

        spacing: 6
        Heading { text: gapGroup.title }
        GridLayout {
            columns: 3
            columnSpacing: 12
            rowSpacing: 6
            Caption { text: "" }
            Caption { text: "目标车道前车" }
            Caption { text: "目标车道后车" }
            Caption { text: "基础间距(m)：" }
            InlineField { dialog: gapGroup.dialog; key: "interval." + gapGroup.front + ".baseGap"; fieldWidth: 100 }
            InlineField { dialog: gapGroup.dialog; key: "interval." + gapGroup.rear + ".baseGap"; fieldWidth: 100 }
            Caption { text: "反应时间(s)：" }
            InlineField { dialog: gapGroup.dialog; key: "interval." + gapGroup.front + ".reactionTime"; fieldWidth: 100 }
            InlineField { dialog: gapGroup.dialog; key: "interval." + gapGroup.rear + ".reactionTime"; fieldWidth: 100 }
            Caption { text: "最大可接受减速度(m/s²)：" }
            InlineField { dialog: gapGroup.dialog; key: "interval." + gapGroup.front + ".desiredDecel"; fieldWidth: 100 }
            InlineField { dialog: gapGroup.dialog; key: "interval." + gapGroup.rear + ".desiredDecel"; fieldWidth: 100 }
        }
    }

    ColumnLayout {
        id: content

        width: parent.width
        spacing: 10

        Row {
            spacing: 4

            Repeater {
                model: panel.tabs

                AutoActionButton {
                    objectName: "laneChangeTab_" + index
                    width: 110
                    primary: panel.currentTab === index
                    text: modelData
                    onClicked: panel.currentTab = index
                }
            }
        }

        ColumnLayout {
            visible: panel.currentTab === 0
            spacing: 6

            Heading { text: "自由变道" }
            Caption { text: "(1) 本车速度 < 期望速度：" }
            SpeedRow { dialog: panel.dialog; prefix: "在期望速度是"; speedKey: "free.desiredSpeedDown.speed"
                       thresholdKey: "free.desiredSpeedDown.threshold" }
            SpeedRow { dialog: panel.dialog; prefix: "在期望速度是"; speedKey: "free.desiredSpeedUp.speed"
                       thresholdKey: "free.desiredSpeedUp.threshold" }
            Caption { text: "(2) 前车速度 < 本车速度：" }
            SpeedRow { dialog: panel.dialog; prefix: "在本车速度是"; speedKey: "free.frontVehSpeedDown.speed"
                       thresholdKey: "free.frontVehSpeedDown.threshold" }
            SpeedRow { dialog: panel.dialog; prefix: "在本车速度是"; speedKey: "free.frontVehSpeedUp.speed"
                       thresholdKey: "free.frontVehSpeedUp.threshold" }
            Note { text: "注：介于两者之间的速度对应的阈值通过线性插值计算确定。" }
            Heading { text: "强制变道和压迫变道" }
            ForceRow { dialog: panel.dialog; title: "(1) 触发搜索变道间隙："; modeKey: "force.searchStartMode"
                       valueKey: "force.searchStartValue" }
            ForceRow { dialog: panel.dialog; title: "(2) 触发压迫变道："; modeKey: "force.forceStartMode"; valueKey: "force.forceStartValue" }
            ForceRow { dialog: panel.dialog; title: "(3) 触发直接变道："; modeKey: "force.directStartMode"; valueKey: "force.directStartValue" }
            Note { text: "注：强制变道点指道路末端、施工区、事故区、限行区等。" }
        }

        ColumnLayout {
            visible: panel.currentTab === 1
            spacing: 10

            GapGroup { dialog: panel.dialog; title: "自由变道"; front: "freelyFront"; rear: "freelyRear" }
            GapGroup { dialog: panel.dialog; title: "强制变道"; front: "mandatoryFront"; rear: "mandatoryRear" }
            GapGroup { dialog: panel.dialog; title: "压迫变道"; front: "forceFront"; rear: "forceRear" }
            Note { text: "注：最小间隙 = 基础间距 + 反应时间 * 相对后车速度 + 0.5 * 速度差² / 最大可接受减速度" }
        }

        ColumnLayout {
            visible: panel.currentTab === 2
            spacing: 8

            Heading { text: "变道时长" }
            RowLayout {
                Caption { text: "车辆期望变道时长(s)：" }
                InlineField { dialog: panel.dialog; key: "trace.desiredTime"; fieldWidth: 100 }
            }
            Note { text: "注：车辆期望变道时长决定车辆变道轨迹的最大长度。" }
            Heading { text: "期望距离折减系数" }
            RowLayout {
                Caption { text: "原车道前车：" }
                InlineField { dialog: panel.dialog; key: "follow.oldLaneFrontFactor"; fieldWidth: 100 }
            }
            RowLayout {
                Caption { text: "目标车道前车：" }
                InlineField { dialog: panel.dialog; key: "follow.newLaneFrontFactor"; fieldWidth: 100 }
            }
            RowLayout {
                Caption { text: "强制变道点：" }
                InlineField { dialog: panel.dialog; key: "follow.forcePointFactor"; fieldWidth: 100 }
            }
            Note { text: "注：该设置使车辆在本车变道或前车变道时能够接受更小的跟车间距。" }
        }
    }
}
