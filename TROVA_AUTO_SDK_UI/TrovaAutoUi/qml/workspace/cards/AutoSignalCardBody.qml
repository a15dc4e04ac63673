import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoSignalCard.js" as Signal

// The body of a signal controller card: its first plan's cycle, the phases
// with their colours and lamps. Edits stay here until they add up; then the
// controller writes them as one step (commitSignalCard).
Column {
    id: signalBody

    property Item card
    readonly property Item panel: card.panel
    readonly property QtObject controller: panel.workspaceController
    readonly property var summary: controller ? controller.signalCards : ({})
    // This controller's plan and phases, as the workspace controller derived
    // them.
    readonly property var own: cardOf(summary)
    readonly property var plan: own.plan || null
    readonly property var phases: own.phases || []
    readonly property var lamps: summary.lampIds || []
    readonly property bool editable: panel.signalEditEnabled
    property string cycleText: "60"
    property var rows: []
    property string newPhaseName: "相位1"
    readonly property bool dirty: Signal.dirty(plan, cycleText, rows, phases)
    readonly property bool valid: Signal.valid(plan, cycleText, rows)
    property double lampListClosedAt: 0
    readonly property alias colourEditor: colourWindow

    function cardOf(plans) {
        return (plans.cards || {})[String(card.item.rawId)] || ({})
    }

    // The card's state from the controller's summary as it is now.
    function rebuild() {
        var current = cardOf(controller ? controller.signalCards : ({}))
        cycleText = current.plan ? String(Signal.planCycle(current.plan)) : "60"
        rows = (current.phases || []).map(Signal.phaseRow)
        newPhaseName = current.nextPhaseName || "相位1"
    }

    function touch() {
        rows = rows.slice()
    }

    function commit() {
        if (!dirty || !valid || !editable)
            return false
        return controller.commitSignalCard(Signal.commands(plan, cycleText, rows, phases))
    }

    function addPhase() {
        var name = newPhaseName.trim()
        if (!editable || name === "" || !(plan || Number(cycleText) > 0))
            return
        var done = plan ? controller.requestEditCommand("signal.createPhase", { planId: Number(plan.id), name: name })
                        : controller.requestEditCommand("signal.createPlan", {
                              controllerId: Number(card.item.rawId),
                              name: (card.item.name || "信号机") + "默认方案", phaseName: name,
                              cycleTime: Number(cycleText), phaseDifference: 0, fromTime: 0, toTime: 86400 })
        if (done)
            Qt.callLater(function() { signalBody.newPhaseName = signalBody.own.nextPhaseName || "相位1" })
    }

    spacing: 8
    Component.onCompleted: rebuild()

    // A new summary is the card's state again, also when the card itself
    // stays (a lamp bound on the canvas leaves the controller's row as it
    // was, so the list of cards is not made anew).
    Connections {
        target: signalBody.controller
        function onSignalPlanSummaryChanged() { signalBody.rebuild() }
    }

    component Heading: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
    }

    Heading {
        color: signalBody.card.accentColor
        text: "周期设置"
    }
    AutoCardField {
        objectName: "signalCycleField"
        width: parent.width
        label: "周期（s）"
        integer: true
        enabled: signalBody.editable
        value: signalBody.cycleText
        placeholderText: "请输入周期"
        onEdited: signalBody.cycleText = text
        onFinished: signalBody.commit()
    }

    Heading {
        color: signalBody.card.accentColor
        text: "相位设置"
    }
    Rectangle {
        width: parent.width
        height: phaseColumn.implicitHeight + 16
        radius: AutoTheme.smallRadius
        color: AutoTheme.panelAlt
        border.width: 1
        border.color: AutoTheme.panelBorderMuted

        ColumnLayout {
            id: phaseColumn

            x: 8
            y: 8
            width: parent.width - 16
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                Repeater {
                    model: ["相位名称", "相位灯色和时长", "关联信号灯头 ID 列表", ""]
                    Text {
                        Layout.fillWidth: index < 3
                        Layout.preferredWidth: index < 3 ? 1 : 44
                        text: modelData
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 10
                        color: AutoTheme.mutedText
                    }
                }
            }

            Repeater {
                model: signalBody.rows.length

                AutoSignalPhaseRow {
                    Layout.fillWidth: true
                    body: signalBody
                    rowIndex: index
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                AutoTextField {
                    objectName: "newPhaseNameField"
                    Layout.fillWidth: true
                    placeholderText: "新相位名称"
                    enabled: signalBody.editable
                    text: signalBody.newPhaseName
                    onTextEdited: signalBody.newPhaseName = text
                }
                AutoActionButton {
                    objectName: "addPhaseButton"
                    primary: true
                    text: "新增相位"
                    enabled: signalBody.editable && signalBody.newPhaseName.trim() !== ""
                             && (!!signalBody.plan || Number(signalBody.cycleText) > 0)
                    onClicked: signalBody.addPhase()
                }
            }
        }
    }

    Text {
        objectName: "signalStatusLine"
        visible: !!signalBody.plan && (signalBody.card.item.inheritedSignalPlan || signalBody.dirty)
        readonly property bool inherited: !!signalBody.card.item.inheritedSignalPlan
        text: inherited ? "本信控方案继承自Corvex信号配时" : "修改已进入当前场景草稿"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        font.bold: !inherited
        color: inherited ? AutoTheme.mutedText : AutoTheme.warningOrange
    }

    // A window in resources keeps its own transient parent (see AutoCanvasView).
    resources: [
        AutoSignalColourWindow {
            id: colourWindow

            body: signalBody
        }
    ]

    function openColourEditor(rowIndex) {
        colourWindow.openFor(rowIndex)
    }
}
