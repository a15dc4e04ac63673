import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEditCardItems.js" as Items
import "AutoParticipantSettings.js" as Settings

// The card of one ego route, background route or pedestrian path, with its
// settings. A change that needs the draft's record runs one turn later
// (opening the draft rebuilds every card, this one included), or when the
// page takes the pending edits for a save.
AutoObjectCard {
    id: participantCard

    property Item panel
    property var item: ({})
    property int position: 0
    readonly property string cardKind: "participant"
    readonly property real routingId: Items.cardId(item)
    readonly property var categoryRow: Items.category(item.participantKind === "ego" ? "ego" : item.participantKind)
    readonly property bool ego: item.participantKind === "ego"
    readonly property bool pedestrianPath: item.participantKind === "pedestrian" && item.mobilityModel !== "vehicle"
    readonly property bool settingsEnabled: panel.editEnabled && !panel.routeDrawing
    readonly property var typeOptions: Settings.vehicleTypeOptions(item, panel.workspaceController, panel.draftRecord)
    readonly property var firstDeparture: Settings.firstDeparture(item)
    readonly property var waypoints: Settings.waypointsOf(item, panel.workspaceController, panel.draftRecord)
    readonly property var firstWaypoint: waypoints.length > 0 ? waypoints[0] : ({})
    readonly property bool pedestrianVehicle: Settings.vehiclePedestrian(item)

    objectName: "participantCard_" + routingId
    iconSource: Items.iconRoot + categoryRow.icon
    accentColor: categoryRow.accent !== "" ? categoryRow.accent : AutoTheme.actionBlue
    titleText: ego ? (item.name || "主车路径" + (position + 1)) : (item.name || categoryRow.label)
    titleTagText: Settings.vehicleItem(item) || ego ? Items.routeLevelText(item.routeLevel)
                  : item.mobilityModel === "scripted" ? "自由轨迹（兼容）" : "面域级"
    titleTagToolTipText: item.mobilityModel === "scripted"
                         ? "兼容旧版 AI 自由轨迹行人；路径可查看，新建极端场景请使用车辆模型行人。"
                         : Items.routeLevelToolTip(item.participantKind)
    titleEditable: !item.readOnly
    showLocateAction: routingId > 0
    showVisibilityAction: routingId > 0
    visibilityIconOnly: true
    showDeleteAction: panel.editEnabled && !item.readOnly
    deleteActionEnabled: !panel.routeDrawing
    objectVisible: !panel.routeHidden(routingId)
    selected: panel.routeHighlighted(routingId)

    onTitleCommitted: panel.renameParticipantCard(item, title)
    onRemoveConfirmed: panel.removeParticipantCard(item)
    onLocateRequested: panel.canvasController.locateRouteForDisplay(routingId)
    onVisibilityToggled: panel.canvasController.toggleRouteVisible(routingId)

    // Sends `payloadOf(record, settings, controller)` for the draft's record
    // of this card one turn later; null sends nothing. A draft opened here
    // makes the cards anew, this one included, so the later turn uses
    // nothing of the card's own: the settings' functions come as an argument.
    function changeRecord(payloadOf) {
        var controller = panel.workspaceController
        var cardItem = item
        var settings = Settings
        if (routingId <= 0 || !panel.ensureSceneDraft())
            return
        panel.deferChange(function() {
            var record = settings.draftRecord(controller, cardItem)
            var payload = record ? payloadOf(record, settings, controller) : null
            if (!payload)
                return
            if (payload.pathId !== undefined && payload.routingId === undefined)
                controller.requestEditCommand("pedestrian.update", payload)
            else
                controller.updateSceneDraft(payload)
        })
    }

    function numberText(value) {
        return Settings.numberText(value)
    }

    function sendNow(payload) {
        if (routingId > 0 && panel.ensureSceneDraft())
            panel.workspaceController.updateSceneDraft(payload)
    }

    function sendLater(payload) {
        var controller = panel.workspaceController
        if (routingId > 0 && panel.ensureSceneDraft())
            panel.deferChange(function() { controller.updateSceneDraft(payload) })
    }

    function changeWaypoint(waypointId, field, value) {
        var id = routingId
        if (Number(waypointId) > 0)
            changeRecord(function(record, settings, controller) {
                return settings.waypointPayload(controller.sceneDraftWaypoints(id), id, waypointId, field, value)
            })
    }

    function changeDeparture(field, value) {
        var id = routingId
        var options = typeOptions
        changeRecord(function(record, settings) { return settings.departurePayload(record, id, options, field, value) })
    }

    function selectDispatch(selection) {
        var id = routingId
        changeRecord(function(record, settings) { return settings.dispatchSelectionPayload(record, id, selection) })
    }

    function changePedestrians(field, value) {
        changeRecord(function(record, settings) { return settings.pedestrianPayload(record, field, value) })
    }

    function requestTrafficFlow() {
        var id = routingId
        var target = panel
        if (id > 0 && panel.ensureSceneDraft())
            Qt.callLater(function() { target.trafficFlowRequested(id) })
    }

    component Heading: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
    }

    component ModeSwitch: AutoOptionToggle {
        framed: false
    }

    // Ego: how it treats background traffic. Sections a card does not show
    // are not made: a list shows many cards at once.
    Loader {
        active: participantCard.ego
        visible: active
        width: parent.width
        sourceComponent: Column {
            spacing: 9

            Heading {
                color: participantCard.accentColor
                text: "交互配置"
            }
            AutoCardChoice {
                objectName: "egoInteractionChoice"
                width: parent.width
                label: "背景车交互模式"
                helpText: "仅仿真控制的主车忽略背景车辆避让；碰撞后仍按主从车碰撞停留时间停车。外部控制主车不受此配置控制。"
                enabled: participantCard.settingsEnabled
                options: [{ label: "安全避让", value: 0 }, { label: "对背景车强势（不让行）", value: 1 }]
                currentValue: participantCard.item.egoAssertiveToBackground ? 1 : 0
                onChosen: participantCard.sendNow({ routingId: participantCard.routingId, egoAssertiveToBackground: value === 1 })
            }
        }
    }

    // Imports: follow the time stamps exactly or let the simulation drive.
    Heading {
        color: participantCard.accentColor
        visible: !participantCard.ego && Settings.imported(participantCard.item)
        text: "运动模式"
    }
    AutoCardChoice {
        objectName: "trajectoryExecutionChoice"
        visible: !participantCard.ego && Settings.imported(participantCard.item)
        width: parent.width
        label: "轨迹控制方式"
        enabled: participantCard.settingsEnabled
        options: [{ label: "仿真控制", value: 0 }, { label: "完全映射", value: 1 }]
        currentValue: Settings.exactlyMapped(participantCard.item) ? 1 : 0
        onChosen: participantCard.sendLater({ routingId: participantCard.routingId, trajectoryExecutionMode: value })
    }

    Column {
        width: parent.width
        spacing: 9
        visible: !participantCard.ego && !Settings.exactlyMapped(participantCard.item)

        Heading {
            color: participantCard.accentColor
            visible: Settings.vehicleItem(participantCard.item) && participantCard.item.routeLevel === "trajectory"
            text: "交互配置"
        }
        AutoCardChoice {
            objectName: "trajectoryInteractionChoice"
            visible: Settings.vehicleItem(participantCard.item) && participantCard.item.routeLevel === "trajectory"
            width: parent.width
            label: "主车交互模式"
            helpText: "未设置 TTC 触发器时，轨迹车按这里的避让方式行驶；设置后由触发器调整其速度，空间轨迹不变。"
            enabled: participantCard.settingsEnabled
            options: [{ label: "安全避让", value: 0 }, { label: "对主车强势（不让行）", value: 1 }]
            currentValue: Number(participantCard.item.trajectoryInteractionMode) === 1 ? 1 : 0
            onChosen: participantCard.sendLater({ routingId: participantCard.routingId, trajectoryInteractionMode: value })
        }

        Heading {
            color: participantCard.accentColor
            text: participantCard.item.mobilityModel === "scripted" ? "轨迹摘要"
                  : participantCard.item.participantKind === "pedestrian" ? "出生配置" : "发车配置"
        }

        Row {
            visible: Settings.vehicleItem(participantCard.item)
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: participantCard.pedestrianVehicle ? "出生模式" : "发车模式"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.secondaryText
            }
            ModeSwitch {
                enabled: participantCard.panel.editEnabled
                objectName: "singleDispatchSwitch"
                text: participantCard.pedestrianVehicle ? "单人" : "单车"
                checked: !Settings.flowMode(participantCard.item)
                onClicked: { checked = Qt.binding(function() { return !Settings.flowMode(participantCard.item) }); participantCard.selectDispatch("single") }
            }
            ModeSwitch {
                enabled: participantCard.panel.editEnabled
                objectName: "flowDispatchSwitch"
                text: participantCard.pedestrianVehicle ? "行人流" : "交通流"
                checked: Settings.flowMode(participantCard.item)
                onClicked: { checked = Qt.binding(function() { return Settings.flowMode(participantCard.item) }); participantCard.selectDispatch("flow") }
            }
        }

        RowLayout {
            visible: Settings.vehicleItem(participantCard.item) && !Settings.flowMode(participantCard.item)
            width: parent.width
            spacing: 8

            AutoCardChoice {
                objectName: "vehicleTypeChoice"
                visible: !participantCard.pedestrianVehicle
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "车型"
                emptyText: "无可用车型"
                enabled: participantCard.panel.editEnabled && participantCard.typeOptions.length > 0
                options: participantCard.typeOptions.map(function(type) { return { label: String(type.name), value: Number(type.code) } })
                currentValue: Number(participantCard.firstDeparture.vehicleTypeCode || 0)
                onChosen: participantCard.changeDeparture("vehicleTypeCode", value)
            }
            AutoCardField {
                objectName: "departureTimeField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: participantCard.pedestrianVehicle ? "出生时间 t (s)" : "发车时间 t (s)"
                helpText: "相对于场景开始时刻"
                enabled: participantCard.panel.editEnabled
                value: Settings.numberText(participantCard.firstDeparture.time)
                onCommitted: participantCard.changeDeparture("time", number)
            }
            AutoCardField {
                objectName: "initialSpeedField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "初始速度 (km/h)"
                enabled: participantCard.panel.editEnabled && Number(participantCard.firstWaypoint.id || 0) > 0
                value: Settings.numberText(participantCard.firstWaypoint.desiredSpeedKmh)
                onCommitted: participantCard.changeWaypoint(participantCard.firstWaypoint.id, "desiredSpeedKmh", number)
            }
        }

        Loader {
            active: Settings.vehicleItem(participantCard.item) && Settings.flowMode(participantCard.item)
            visible: active
            width: parent.width
            sourceComponent: RowLayout {
                spacing: 8

                AutoCardField {
                    objectName: "flowDurationField"
                    Layout.fillWidth: true
                    label: "总时长 (s)"
                    readOnly: true
                    value: String(Settings.flowTotals(participantCard.item).duration)
                }
                AutoCardField {
                    Layout.fillWidth: true
                    label: participantCard.pedestrianVehicle ? "出生总数 (人)" : "发车总数 (辆)"
                    readOnly: true
                    value: String(Settings.flowTotals(participantCard.item).count)
                }
                AutoActionButton {
                    objectName: "trafficFlowButton"
                    Layout.alignment: Qt.AlignBottom
                    primary: true
                    text: participantCard.pedestrianVehicle ? "配置行人流" : "配置交通流"
                    enabled: participantCard.panel.editEnabled
                    onClicked: participantCard.requestTrafficFlow()
                }
            }
        }

        Loader {
            active: participantCard.item.mobilityModel === "pedestrian_flow"
            visible: active
            width: parent.width
            sourceComponent: RowLayout {
                spacing: 8

                AutoCardField {
                    objectName: "pedestrianDurationField"
                    Layout.fillWidth: true
                    label: "持续时长 (s)"
                    integer: true
                    enabled: participantCard.panel.editEnabled
                    value: String(Number(participantCard.item.durationSec || 0))
                    onCommitted: participantCard.changePedestrians("durationSec", number)
                }
                AutoCardField {
                    objectName: "pedestrianCountField"
                    Layout.fillWidth: true
                    label: "生成数量"
                    integer: true
                    enabled: participantCard.panel.editEnabled
                    value: String(Number(participantCard.item.pedestrianCount || 0))
                    onCommitted: participantCard.changePedestrians("pedestrianCount", number)
                }
            }
        }

        Text {
            visible: participantCard.item.mobilityModel === "scripted"
            text: "起始 t=" + (Number(participantCard.item.startTimeMs || 0) / 1000).toFixed(2) + " s · "
                  + Number(participantCard.item.pointCount || 0) + " 个轨迹点"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.secondaryText
        }
    }

    AutoWaypointSettings {
        width: parent.width
        visible: (participantCard.ego || (Settings.vehicleItem(participantCard.item) && !Settings.exactlyMapped(participantCard.item)))
                 && participantCard.waypoints.length > 0
        card: participantCard
    }
}
