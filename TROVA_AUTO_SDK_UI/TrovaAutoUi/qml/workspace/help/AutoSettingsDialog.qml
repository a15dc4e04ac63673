import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../theme"
import "../../components"

// "软件配置": the logging settings, the update preference (shown only:
// automatic updates are not offered), the continuous-scene switch and the
// agent prompt. It edits working copies read on every opening and writes them
// back only on "保存配置".
AutoDialog {
    id: dialog

    property QtObject host
    // The page's unsaved-scene gate, which turning continuous scenes off
    // passes.
    property QtObject sceneGate
    property QtObject workspaceController
    property QtObject canvasView
    property QtObject trovaAutoUiBridge

    property bool loggingEnabledDraft: true
    property string loggingMinimumLevelDraft: "info"
    property int loggingMaximumSizeMbDraft: 500
    property bool automaticUpdatesDraft: true
    property bool continuousSceneDraft: false

    readonly property int loggingMaximumSizeMinimumMb: 10
    readonly property int loggingMaximumSizeMaximumMb: 100000
    readonly property string agentPromptCopyText: "连接 TROVA DUDA，帮我"
    readonly property QtObject updateController: host && host.updateController ? host.updateController : null
    readonly property string updateState: updateController ? updateController.state : "Disabled"
    readonly property bool continuousSceneAvailable: host !== null && host.controllerReady === true
                                                     && workspaceController !== null
                                                     && typeof workspaceController.setContinuousSceneFeatureEnabled === "function"
    readonly property bool loggingMaximumSizeInRange: {
        if (!loggingEnabledDraft || !sizeField)
            return true
        var value = Number(sizeField.text)
        return sizeField.acceptableInput && isFinite(value) && value >= loggingMaximumSizeMinimumMb
               && value <= loggingMaximumSizeMaximumMb
    }
    readonly property real labelWidth: Math.ceil(Math.max(labelMetrics.advanceWidth, sizeLabelMetrics.advanceWidth)) + 4

    function collectConfiguration() {
        if (trovaAutoUiBridge) {
            loggingEnabledDraft = trovaAutoUiBridge.loggingEnabled
            loggingMinimumLevelDraft = trovaAutoUiBridge.loggingMinimumLevel
            loggingMaximumSizeMbDraft = trovaAutoUiBridge.loggingMaximumSizeMb
        }
        // A level none of the entries names shows the first one; the draft
        // keeps it until the user chooses.
        levelCombo.currentIndex = Math.max(0, levelCombo.indexOfValue(loggingMinimumLevelDraft))
        sizeField.text = String(loggingMaximumSizeMbDraft)
        automaticUpdatesDraft = updateController ? updateController.automaticUpdatesEnabled : false
        continuousSceneDraft = continuousSceneAvailable && workspaceController.continuousSceneFeatureEnabled === true
    }

    function applyConfiguration() {
        if (!trovaAutoUiBridge || !loggingMaximumSizeInRange)
            return false
        if (loggingEnabledDraft !== trovaAutoUiBridge.loggingEnabled)
            trovaAutoUiBridge.loggingEnabled = loggingEnabledDraft
        if (loggingMinimumLevelDraft !== trovaAutoUiBridge.loggingMinimumLevel)
            trovaAutoUiBridge.loggingMinimumLevel = loggingMinimumLevelDraft
        if (loggingEnabledDraft) {
            var size = parseInt(sizeField.text, 10)
            if (isFinite(size) && size !== trovaAutoUiBridge.loggingMaximumSizeMb)
                trovaAutoUiBridge.loggingMaximumSizeMb = size
        }
        if (updateController && automaticUpdatesDraft !== updateController.automaticUpdatesEnabled)
            updateController.setAutomaticUpdatesEnabled(automaticUpdatesDraft)
        if (continuousSceneAvailable && continuousSceneDraft !== (workspaceController.continuousSceneFeatureEnabled === true)) {
            var controller = workspaceController
            if (continuousSceneDraft)
                controller.setContinuousSceneFeatureEnabled(true)
            else
                // Unsaved scene changes are not lost: the page's save gate decides.
                sceneGate.requestAfterSceneSave(function() { controller.setContinuousSceneFeatureEnabled(false) },
                                                "sceneType")
        }
        return true
    }

    title: "软件配置"
    modal: true
    padding: 16
    anchors.centerIn: parent
    standardButtons: Dialog.NoButton
    font.family: host && host.appFont ? host.appFont : AutoTheme.fontFamily
    onAboutToShow: {
        width = parent ? Math.min(600, Math.max(360, parent.width - 48)) : 600
        height = Qt.binding(function() { return implicitHeight })
        collectConfiguration()
    }

    component AutoSettingsHeading: Row {
        id: headingRow

        property alias text: heading.text
        property string badge

        spacing: 6

        Text {
            id: heading

            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: AutoTheme.cyan
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: headingRow.badge !== ""
            width: badgeText.implicitWidth + 10
            height: badgeText.implicitHeight + 2
            radius: height / 2
            color: AutoTheme.semanticOrangeSoft

            Text {
                id: badgeText

                anchors.centerIn: parent
                text: headingRow.badge
                font.family: AutoTheme.fontFamily
                font.pixelSize: 10
                font.bold: true
                color: AutoTheme.warningOrange
            }
        }
    }

    component AutoSettingsDivider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: AutoTheme.divider
    }

    TextMetrics {
        id: labelMetrics
        font.family: dialog.font.family
        font.pixelSize: 11
        text: "最低等级"
    }

    TextMetrics {
        id: sizeLabelMetrics
        font.family: dialog.font.family
        font.pixelSize: 11
        text: "最大占用"
    }

    Column {
        width: dialog.availableWidth
        spacing: 12

        Rectangle {
            width: parent.width
            height: sections.implicitHeight + 32
            radius: AutoTheme.panelRadius
            color: AutoTheme.panelGlassSoft
            border.width: 1
            border.color: AutoTheme.panelBorderMuted

            Column {
                id: sections

                anchors.fill: parent
                anchors.margins: 16
                spacing: 8

                AutoSettingsHeading { text: "日志设置" }

                AutoOptionToggle {
                    objectName: "loggingEnabledToggle"
                    width: 170
                    height: 30
                    framed: false
                    text: "启用运行日志"
                    checked: dialog.loggingEnabledDraft
                    onToggled: dialog.loggingEnabledDraft = checked
                }

                Row {
                    width: parent.width

                    Row {
                        width: parent.width / 2
                        spacing: 8

                        Text {
                            width: dialog.labelWidth
                            anchors.verticalCenter: parent.verticalCenter
                            text: "最低等级"
                            font.family: dialog.font.family
                            font.pixelSize: 11
                            color: dialog.loggingEnabledDraft ? AutoTheme.secondaryText : AutoTheme.disabledText
                        }

                        AutoComboBox {
                            id: levelCombo

                            objectName: "loggingLevelCombo"
                            width: Math.min(170, parent.width - dialog.labelWidth - parent.spacing)
                            enabled: dialog.loggingEnabledDraft
                            textRole: "text"
                            valueRole: "value"
                            model: [
                                { text: "调试 (Debug)", value: "debug" },
                                { text: "信息 (Info)", value: "info" },
                                { text: "警告 (Warning)", value: "warning" },
                                { text: "错误 (Error)", value: "error" }
                            ]
                            onActivated: dialog.loggingMinimumLevelDraft = currentValue
                        }
                    }

                    Row {
                        width: parent.width / 2
                        spacing: 8

                        Text {
                            width: dialog.labelWidth
                            anchors.verticalCenter: parent.verticalCenter
                            text: "最大占用"
                            font.family: dialog.font.family
                            font.pixelSize: 11
                            color: dialog.loggingEnabledDraft ? AutoTheme.secondaryText : AutoTheme.disabledText
                        }

                        AutoTextField {
                            id: sizeField

                            objectName: "loggingSizeField"
                            width: 84
                            enabled: dialog.loggingEnabledDraft
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator {
                                bottom: dialog.loggingMaximumSizeMinimumMb
                                top: dialog.loggingMaximumSizeMaximumMb
                            }
                            color: dialog.loggingMaximumSizeInRange ? AutoTheme.primaryText : AutoTheme.dangerRed
                            onEditingFinished: {
                                if (acceptableInput)
                                    dialog.loggingMaximumSizeMbDraft = parseInt(text, 10)
                            }

                            AutoToolTip {
                                visible: sizeField.hovered
                                placeBelow: true
                                preferredWidth: 260
                                text: "允许范围 " + dialog.loggingMaximumSizeMinimumMb + " ~ "
                                      + dialog.loggingMaximumSizeMaximumMb + " MB。"
                            }
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "MB"
                            font.family: dialog.font.family
                            font.pixelSize: 11
                            color: dialog.loggingEnabledDraft ? AutoTheme.secondaryText : AutoTheme.disabledText
                        }
                    }
                }

                AutoSettingsDivider {}

                AutoSettingsHeading { text: "软件更新" }

                Item {
                    width: parent.width
                    height: 30

                    AutoOptionToggle {
                        objectName: "automaticUpdatesToggle"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 170
                        height: 30
                        framed: false
                        text: "自动检查并下载更新"
                        enabled: dialog.updateController !== null && dialog.updateState !== "Disabled"
                                 && dialog.updateState !== "Applying"
                        checked: dialog.automaticUpdatesDraft
                        onToggled: dialog.automaticUpdatesDraft = checked
                    }

                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12

                        AutoActionButton {
                            objectName: "checkUpdatesButton"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 88
                            height: 28
                            font.pixelSize: 11
                            enabled: dialog.updateController !== null
                                     && ["Disabled", "Checking", "Downloading", "Applying"].indexOf(dialog.updateState) < 0
                            text: "检测更新"
                            onClicked: dialog.updateController.checkNow()
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "当前版本"
                            font.family: dialog.font.family
                            font.pixelSize: 10
                            color: AutoTheme.mutedText
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "V" + (dialog.trovaAutoUiBridge ? dialog.trovaAutoUiBridge.applicationVersion : "")
                            font.family: dialog.font.family
                            font.pixelSize: 12
                            font.bold: true
                            color: AutoTheme.actionBlue
                        }
                    }
                }

                Row {
                    readonly property string statusText: !dialog.updateController || dialog.updateState === "Disabled"
                                                         ? "" : dialog.updateController.statusText

                    width: parent.width
                    spacing: 6
                    visible: statusText !== ""

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: dialog.updateState === "Failed" ? AutoTheme.dangerRed : AutoTheme.actionBlue
                    }

                    Text {
                        width: parent.width - 14
                        text: parent.statusText
                        font.family: dialog.font.family
                        font.pixelSize: 11
                        color: AutoTheme.secondaryText
                        elide: Text.ElideRight
                    }
                }

                AutoSettingsDivider {}

                AutoSettingsHeading {
                    text: "连续式场景"
                    badge: "Beta"
                }

                AutoOptionToggle {
                    objectName: "continuousSceneToggle"
                    width: 170
                    height: 30
                    framed: false
                    text: "开启连续式场景"
                    enabled: dialog.continuousSceneAvailable
                    checked: dialog.continuousSceneDraft
                    onToggled: dialog.continuousSceneDraft = checked
                }

                AutoSettingsDivider {}

                AutoSettingsHeading {
                    text: "智能体接入"
                    badge: "Beta"
                }

                Text {
                    text: "在你常用的智能体中直接说："
                    font.family: dialog.font.family
                    font.pixelSize: 10
                    color: AutoTheme.mutedText
                }

                Rectangle {
                    width: parent.width
                    height: 38
                    radius: AutoTheme.smallRadius
                    color: AutoTheme.panelDeep
                    border.width: 1
                    border.color: AutoTheme.panelBorderMuted

                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: copyButton.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: "“连接 TROVA DUDA，帮我……”"
                        font.family: dialog.font.family
                        font.pixelSize: 13
                        font.bold: true
                        color: AutoTheme.primaryText
                        elide: Text.ElideRight
                    }

                    AutoActionButton {
                        id: copyButton

                        objectName: "agentPromptCopyButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 7
                        anchors.verticalCenter: parent.verticalCenter
                        width: 56
                        height: 24
                        font.pixelSize: 11
                        text: "复制"
                        onClicked: if (dialog.trovaAutoUiBridge) dialog.trovaAutoUiBridge.copyTextToClipboard(dialog.agentPromptCopyText)
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 10

            AutoActionButton {
                width: 80
                height: 32
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "saveSettingsButton"
                width: 80
                height: 32
                primary: true
                enabled: dialog.loggingMaximumSizeInRange
                text: "保存配置"
                onClicked: if (dialog.applyConfiguration()) dialog.close()
            }
        }
    }
}
