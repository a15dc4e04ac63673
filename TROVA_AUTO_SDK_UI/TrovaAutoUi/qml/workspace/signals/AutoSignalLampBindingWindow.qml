import QtQuick 2.15
import QtQuick.Window 2.15
import "../../components"
import "../../theme"

// Binds a signal lamp to a phase of a signal controller of the scene, or
// unbinds it: a frameless tool window opened where the lamp was right
// clicked, closed when it loses activation, on a press on the canvas and by
// "取消". Its rows come from the controller's signal plan summary.
Window {
    id: popup

    property QtObject workspaceController
    property var lampId: 0
    property string lampName: ""
    property var currentControllerId: 0
    property var currentPhaseId: 0
    property var selectedControllerId: 0
    property var pendingPhaseId: 0
    // Set when a bound controller's card is to be focused after saving.
    signal controllerBound(var controllerId)

    readonly property var summary: workspaceController ? workspaceController.signalPlanSummary : ({})
    // Every controller × plan × phase, in the summary's order.
    readonly property var bindingRows: {
        var rows = []
        var controllers = summary.controllers || []
        var plans = summary.plans || []
        var phases = summary.phases || []
        for (var c = 0; c < controllers.length; ++c) {
            for (var p = 0; p < plans.length; ++p) {
                if (Number(plans[p].controllerId) !== Number(controllers[c].id))
                    continue
                for (var h = 0; h < phases.length; ++h) {
                    if (Number(phases[h].planId) !== Number(plans[p].id))
                        continue
                    rows.push({ controllerId: Number(controllers[c].id),
                                controllerName: String(controllers[c].name || "") || "未命名信号机",
                                planName: String(plans[p].name || "") || "未命名方案",
                                phaseId: Number(phases[h].id),
                                phaseName: String(phases[h].name || "") || "未命名相位" })
                }
            }
        }
        return rows
    }
    readonly property var controllerRows: {
        var rows = [{ controllerId: 0, controllerName: "未绑定" }]
        var seen = {}
        for (var i = 0; i < bindingRows.length; ++i) {
            var id = bindingRows[i].controllerId
            if (id > 0 && !seen[id]) {
                seen[id] = true
                rows.push({ controllerId: id, controllerName: bindingRows[i].controllerName })
            }
        }
        return rows
    }
    readonly property var phaseRows: bindingRows.filter(function(row) {
        return row.controllerId === Number(selectedControllerId)
    })
    readonly property bool modified: Number(selectedControllerId) <= 0
                                     ? (Number(currentControllerId) > 0 || Number(currentPhaseId) > 0)
                                     : (Number(pendingPhaseId) > 0
                                        && (Number(selectedControllerId) !== Number(currentControllerId)
                                            || Number(pendingPhaseId) !== Number(currentPhaseId)))
    readonly property string bindingText: {
        if (Number(currentControllerId) <= 0 || Number(currentPhaseId) <= 0)
            return "未绑定"
        for (var i = 0; i < bindingRows.length; ++i) {
            var row = bindingRows[i]
            if (row.controllerId === Number(currentControllerId) && row.phaseId === Number(currentPhaseId))
                return "已绑定：" + row.controllerName + " / " + row.phaseName
        }
        return "已绑定：信号机 #" + currentControllerId + " / 相位 #" + currentPhaseId
    }
    readonly property string headerText: {
        var text = "本灯头 ID：" + lampId
        if (lampName !== "" && lampName !== String(lampId))
            text += "（" + lampName + "）"
        return text + " · " + bindingText
    }

    // Opens for a lamp the summary lists; false (and nothing opens) else.
    function openForLamp(signalLampId, globalX, globalY) {
        var lamps = summary.lamps || []
        for (var i = 0; i < lamps.length; ++i) {
            if (Number(lamps[i].id) !== Number(signalLampId))
                continue
            lampId = Number(signalLampId)
            lampName = String(lamps[i].name || "") || "未命名信号灯"
            currentControllerId = Number(lamps[i].controllerId || 0)
            currentPhaseId = Number(lamps[i].phaseId || 0)
            selectedControllerId = currentControllerId
            pendingPhaseId = currentPhaseId
            x = Math.round(globalX)
            y = Math.round(globalY)
            show()
            raise()
            requestActivate()
            Qt.callLater(function() { popup.raise(); popup.requestActivate() })
            return true
        }
        return false
    }

    function chooseController(controllerId) {
        selectedControllerId = controllerId
        pendingPhaseId = Number(controllerId) === Number(currentControllerId) ? currentPhaseId : 0
    }

    function save() {
        if (!modified || (Number(selectedControllerId) > 0 && Number(pendingPhaseId) <= 0))
            return false
        var unbind = Number(selectedControllerId) <= 0
        var controllerId = unbind ? 0 : Number(selectedControllerId)
        var phaseId = unbind ? 0 : Number(pendingPhaseId)
        if (!workspaceController.requestEditCommand("signal.bindPhase",
                                                    { signalLampId: lampId, controllerId: controllerId,
                                                      phaseId: phaseId }))
            return false
        currentControllerId = controllerId
        currentPhaseId = phaseId
        close()
        if (controllerId > 0)
            Qt.callLater(function() { popup.controllerBound(controllerId) })
        return true
    }

    flags: Qt.Tool | Qt.FramelessWindowHint
    color: AutoTheme.panel
    width: 520
    height: Math.min(420, 70 + 42 * Math.max(4, controllerRows.length, phaseRows.length))
    onActiveChanged: if (!active && visible) close()

    component Row2: Rectangle {
        property alias text: label.text
        property bool highlighted: false
        signal clicked()

        height: 36
        radius: AutoTheme.smallRadius
        color: highlighted ? AutoTheme.activeBlue : AutoTheme.panelAlt
        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            x: 10
            width: parent.width - 20
            elide: Text.ElideRight
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.primaryText
        }
        MouseArea {
            anchors.fill: parent
            onClicked: parent.clicked()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: AutoTheme.panelBorder
    }

    Item {
        anchors.fill: parent
        anchors.margins: 10

        Row {
            id: header

            width: parent.width
            height: 32
            spacing: 8

            Text {
                objectName: "lampBindingHeader"
                width: parent.width - 230
                anchors.verticalCenter: parent.verticalCenter
                text: popup.headerText
                elide: Text.ElideRight
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.primaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                text: popup.modified ? "已修改" : "未修改"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: popup.modified ? AutoTheme.warningOrange : AutoTheme.mutedText
            }
            AutoActionButton {
                width: 72
                text: "取消"
                onClicked: popup.close()
            }
            AutoActionButton {
                objectName: "lampBindingSaveButton"
                width: 72
                primary: true
                text: "保存"
                enabled: popup.modified
                onClicked: popup.save()
            }
        }

        Row {
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 10

            ListView {
                width: (parent.width - 10) / 2
                height: parent.height
                clip: true
                spacing: 6
                model: popup.controllerRows
                delegate: Row2 {
                    width: ListView.view.width
                    text: modelData.controllerName
                    highlighted: modelData.controllerId === Number(popup.selectedControllerId)
                    onClicked: popup.chooseController(modelData.controllerId)
                }
            }

            Item {
                width: (parent.width - 10) / 2
                height: parent.height

                ListView {
                    anchors.fill: parent
                    clip: true
                    spacing: 6
                    model: popup.phaseRows
                    delegate: Row2 {
                        width: ListView.view.width
                        text: modelData.planName + " · " + modelData.phaseName
                        highlighted: modelData.phaseId === Number(popup.pendingPhaseId)
                        onClicked: popup.pendingPhaseId = modelData.phaseId
                    }
                }
                Text {
                    anchors.centerIn: parent
                    visible: popup.phaseRows.length === 0
                    text: Number(popup.selectedControllerId) <= 0 ? "不绑定到任何信号机相位"
                          : popup.controllerRows.length <= 1 ? "尚无可绑定的信号机相位" : "该信号机尚无相位"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.mutedText
                }
            }
        }
    }
}
