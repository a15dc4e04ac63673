import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// The waypoint section of a participant card: the two route switches and
// each waypoint's desired speed and stop time.
Column {
    id: section

    property Item card
    readonly property var item: card.item
    readonly property bool laneLevel: item.routeLevel !== "link" && item.routeLevel !== "trajectory"
    readonly property bool showForcePass: laneLevel
    readonly property bool showSpeedLimits: card.ego || item.routeLevel !== "trajectory"
    readonly property bool pedestrianCard: item.participantKind === "pedestrian"

    spacing: 8

    component HeaderText: Text {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        color: AutoTheme.secondaryText
    }

    Text {
        text: "途经点配置"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        color: section.card.accentColor
    }

    Row {
        visible: section.showForcePass || section.showSpeedLimits
        spacing: 12

        AutoOptionToggle {
            objectName: "forcePassSwitch"
            visible: section.showForcePass
            framed: false
            text: "强制经过全部途经点"
            enabled: section.card.panel.editEnabled
            checked: !!section.item.forcePass
            onClicked: {
                checked = Qt.binding(function() { return !!section.item.forcePass })
                section.card.sendNow({ routingId: section.card.routingId, forcePass: !section.item.forcePass })
            }

            // Below the switch: the choice above it is where the pointer
            // comes from, and its value stays in view.
            AutoHoverTip {
                shown: parent.hovered
                placeBelow: true
                preferredWidth: 300
                text: "开启后，车辆必须按配置顺序经过路径中的全部途经点；关闭后，不强制要求逐一经过。"
            }
        }
        AutoOptionToggle {
            objectName: "speedLimitSwitch"
            visible: section.showSpeedLimits
            framed: false
            text: "受道路限速影响"
            enabled: section.card.panel.editEnabled
            checked: !!section.item.obeyRoadSpeedLimits
            onClicked: {
                checked = Qt.binding(function() { return !!section.item.obeyRoadSpeedLimits })
                section.card.sendNow({ routingId: section.card.routingId,
                                       obeyRoadSpeedLimits: !section.item.obeyRoadSpeedLimits })
            }

            AutoHoverTip {
                shown: parent.hovered
                placeBelow: true
                preferredWidth: 300
                text: "开启后，车辆期望速度受道路和车道的最高、最低限速约束；关闭后，不受这些限速约束，车辆自身最高速度及其他安全约束仍生效。"
            }
        }
    }

    RowLayout {
        width: parent.width
        spacing: 8

        HeaderText {
            text: "途经点序号"
        }
        HeaderText {
            text: "期望速度 (km/h) ?"

            HoverHandler {
                id: speedHover
            }
            AutoHoverTip {
                shown: speedHover.hovered
                preferredWidth: 300
                text: "第一个途经点的期望速度是车辆创建时的初始速度；后续途经点的期望速度是车辆到达该途经点时期望达到的速度。"
            }
        }
        HeaderText {
            text: (section.pedestrianCard ? "停留时间 (s)" : "停车时间 (s)") + " ?"

            HoverHandler {
                id: stopHover
            }
            AutoHoverTip {
                shown: stopHover.hovered
                preferredWidth: 300
                text: section.pedestrianCard ? "停留时间小于等于 0 时不停留；大于 0 时行人中心停在途经点并从停稳后开始计时。"
                                             : "停车时间大于 0 时，车辆停在途经点，且质心与该点重合，停稳后开始计时。"
            }
        }
    }

    // Rows by count, so that a field keeps the keys while another row's
    // edit comes back.
    Repeater {
        model: section.card.waypoints.length

        RowLayout {
            readonly property var waypoint: section.card.waypoints[index] || ({})
            readonly property bool speedLocked: index === 0 && Number(waypoint.stopTimeSec || 0) > 0

            width: section.width
            spacing: 8

            HeaderText {
                text: String(index + 1)
                color: AutoTheme.primaryText
            }
            AutoCardField {
                objectName: "waypointSpeed_" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: section.card.panel.editEnabled && !parent.speedLocked
                value: parent.speedLocked ? "0.00" : section.card.numberText(parent.waypoint.desiredSpeedKmh)
                onCommitted: section.card.changeWaypoint(parent.waypoint.id, "desiredSpeedKmh", number)
            }
            AutoCardField {
                objectName: "waypointStop_" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: section.card.panel.editEnabled
                value: section.card.numberText(parent.waypoint.stopTimeSec)
                onCommitted: section.card.changeWaypoint(parent.waypoint.id, "stopTimeSec", number)
            }
        }
    }
}
