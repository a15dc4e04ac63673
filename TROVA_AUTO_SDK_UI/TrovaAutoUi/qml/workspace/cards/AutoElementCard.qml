import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoTriggerCards.js" as Triggers
import "AutoEditCardItems.js" as Items

// The card of a signal controller, an obstacle or a trigger. A signal
// controller's body is its plan editor; a trigger's its conflict and TTC.
AutoObjectCard {
    id: elementCard

    property Item panel
    property var item: ({})
    property int position: 0
    readonly property string cardKind: "element"
    readonly property string kind: item.elementKind
    readonly property real routingId: Items.elementCardId(item)
    readonly property QtObject controller: panel.workspaceController
    readonly property bool draftOpen: !!controller && controller.sceneDraftActive
    // Asked again with each item: the panel makes its items anew with each
    // snapshot.
    readonly property var egoOptions: {
        void item
        return kind === "trigger" ? Triggers.triggerEgoRoutingOptions(controller) : []
    }
    property real chosenEgo: Triggers.triggerExecutiveRoutingId(item, egoOptions)
    property string ttcText: isFinite(Number(item.desiredParamValue)) ? Number(item.desiredParamValue).toFixed(2)
                                                                      : "0.80"
    property bool protect: item.protectThirdParties !== false

    objectName: "elementCard_" + kind + "_" + (kind === "signal" ? item.rawId : routingId)
    iconSource: Items.iconRoot + Items.elementCategory(kind).icon
    accentColor: kind === "signal" ? AutoTheme.successGreen : Items.elementCategory(kind).accent
    collapsible: kind !== "obstacle"
    titleText: kind === "signal" ? (item.name || "未命名信号机")
               : kind === "obstacle" ? (item.name || "未命名障碍物") : (item.triggerName || "触发器")
    titleTagText: kind === "obstacle" ? (item.scopeText || "路网级") : ""
    titleTagToolTipText: item.scopeText === "场景级"
                         ? "场景级障碍物属于当前片段场景，随场景保存、复制和删除；路网级障碍物属于整个路网。"
                         : "路网级障碍物属于整个路网，不计入任何片段场景；场景级障碍物只属于当前片段场景。"
    titleEditable: true
    showLocateAction: kind === "signal" ? item.rawId > 0 : routingId > 0
    showVisibilityAction: kind === "trigger" && routingId > 0
    visibilityIconOnly: true
    showDeleteAction: kind === "signal" ? panel.signalEditEnabled && item.rawId > 0
                      : panel.editEnabled && (kind === "trigger" ? item.scriptType > 0 : item.rawId > 0)
    deleteActionEnabled: !panel.routeDrawing
    objectVisible: kind !== "trigger" || !panel.routeHidden(routingId)
    selected: kind === "signal" ? item.rawId === panel.focusedSignalControllerId : panel.routeHighlighted(routingId)

    function commitTrigger(name) {
        var ttc = Number(ttcText)
        if (!draftOpen || routingId <= 0 || chosenEgo <= 0 || Number(item.scriptType || 4) <= 0
                || ttcText.trim() === "" || !isFinite(ttc))
            return false
        return Triggers.saveTriggerCard(controller, item, routingId, chosenEgo, Number(item.scriptType || 4), 0, 101,
                                        ttc, 0, protect, name)
    }

    onTitleCommitted: {
        if (kind === "signal")
            controller.requestEditCommand("signal.renameController", { controllerId: item.rawId, name: title })
        else if (kind === "obstacle")
            controller.requestEditCommand("obstacle.update", { obstacleId: item.rawId, name: title, isStatic: true,
                                                                points: item.points })
        else
            commitTrigger(title)
    }
    onRemoveConfirmed: {
        if (kind === "signal")
            controller.requestEditCommand("signal.removeController", { controllerId: item.rawId })
        else if (kind === "obstacle")
            controller.requestEditCommand("obstacle.delete", { sceneId: controller.selectedSceneId,
                                                                obstacleId: item.rawId,
                                                                name: item.name || "未命名障碍物",
                                                                scope: item.scope || "network" })
        else if (panel.ensureSceneDraft())
            controller.requestEditCommand("trigger.delete", { routingId: item.routingId })
    }
    onLocateRequested: {
        if (kind !== "signal")
            panel.canvasController.locateRouteForDisplay(routingId)
        else if (signalBody.item && signalBody.item.lamps.length > 0)
            panel.canvasController.locateSignalController(item.rawId)
        else
            controller.reportSignalControllerLocateUnavailable()
    }
    onVisibilityToggled: panel.canvasController.toggleRouteVisible(routingId)

    Loader {
        id: signalBody

        active: elementCard.kind === "signal"
        width: parent.width
        sourceComponent: AutoSignalCardBody {
            card: elementCard
        }
    }

    Text {
        visible: elementCard.kind === "trigger"
        text: "冲突对象"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        color: elementCard.accentColor
    }
    RowLayout {
        visible: elementCard.kind === "trigger"
        width: parent.width
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Text {
                text: "背景路径"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.secondaryText
            }
            AutoTextField {
                Layout.fillWidth: true
                readOnly: true
                text: elementCard.item.routingName || elementCard.item.name || "未命名背景路径"
            }
        }
        AutoCardChoice {
            objectName: "triggerEgoChoice"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "主车路径"
            enabled: elementCard.draftOpen && elementCard.egoOptions.length > 0
            options: elementCard.egoOptions
            currentValue: elementCard.chosenEgo
            onChosen: {
                elementCard.chosenEgo = value
                elementCard.commitTrigger("")
            }
        }
    }

    AutoActionButton {
        objectName: "editTriggerButton"
        visible: elementCard.kind === "trigger" && !elementCard.draftOpen
        width: parent.width
        text: "编辑触发器"
        enabled: elementCard.panel.editEnabled
        onClicked: elementCard.panel.ensureSceneDraft()
    }

    Text {
        visible: elementCard.kind === "trigger" && elementCard.draftOpen
        text: "交互强度"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        color: elementCard.accentColor
    }
    RowLayout {
        visible: elementCard.kind === "trigger" && elementCard.draftOpen
        width: parent.width
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Text {
                text: "目标 TTC（s） ?"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.secondaryText

                HoverHandler {
                    id: ttcHover
                }
                AutoHoverTip {
                    shown: ttcHover.hovered
                    preferredWidth: 320
                    text: "目标 TTC 表示主车与背景车进入预计交互位置的时间差。正值表示背景车先到，负值表示主车先到；0 s 为碰撞模式，明确要求双方碰撞；非 0 s 为非碰撞模式，必须避免与绑定主车碰撞。"
                }
            }
            AutoTextField {
                objectName: "triggerTtcField"
                Layout.fillWidth: true
                text: elementCard.ttcText
                validator: RegularExpressionValidator { regularExpression: /^-?\d*(\.\d{0,2})?$/ }
                onTextEdited: elementCard.ttcText = text
                onEditingFinished: {
                    var value = Number(text.trim())
                    if (text.trim() === "" || !isFinite(value))
                        return
                    elementCard.ttcText = value.toFixed(2)
                    text = elementCard.ttcText
                    elementCard.commitTrigger("")
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Text {
                text: "第三方安全 ?"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.secondaryText

                HoverHandler {
                    id: protectHover
                }
                AutoHoverTip {
                    shown: protectHover.hovered
                    preferredWidth: 320
                    text: "默认开启。非碰撞模式始终保护绑定主车；开启后还会避让绑定主车以外的参与者。碰撞模式下，绑定主车仍按碰撞目标控制。"
                }
            }
            AutoOptionToggle {
                objectName: "triggerProtectSwitch"
                framed: false
                text: "保护其他参与者"
                enabled: elementCard.draftOpen
                checked: elementCard.protect
                onClicked: {
                    elementCard.protect = checked
                    elementCard.commitTrigger("")
                }
            }
        }
    }
}
