import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// The detour model: the switch, the trigger group and the interaction
// group, all fields at once.
Item {
    id: panel

    property QtObject dialog
    readonly property real preferredContentWidth: 568
    readonly property real preferredContentHeight: content.implicitHeight
    readonly property var groups: [
        { title: "绕行触发", keys: ["limitLowSpeedDuration", "limitStopDuration", "limitLowSpeed",
                                    "conflictHotAreaExpandRange"] },
        { title: "主从交互", keys: ["multiDVehiEffectRange", "multiDEffectVehiDetectDist", "multiDEffectVehiStopDist",
                                    "multiDCrashStopTime"] }
    ]

    implicitHeight: content.implicitHeight

    ColumnLayout {
        id: content

        width: parent.width
        spacing: 12

        Text {
            text: "绕行选项"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            font.bold: true
            color: AutoTheme.primaryText
        }

        AutoOptionToggle {
            objectName: "enableDetourSwitch"
            text: "开启绕行"
            checked: panel.dialog ? panel.dialog.draftValues.enableDetour === true : false
            onToggled: panel.dialog.setValue("enableDetour", checked)
        }

        Repeater {
            model: panel.groups

            ColumnLayout {
                spacing: 8

                Text {
                    text: modelData.title
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: AutoTheme.primaryText
                }

                GridLayout {
                    columns: 2
                    columnSpacing: 20
                    rowSpacing: 8

                    Repeater {
                        model: modelData.keys

                        AutoParameterField {
                            dialog: panel.dialog
                            key: modelData
                            fieldWidth: 240
                        }
                    }
                }
            }
        }
    }
}
