import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// The car-following models: motor or non-motor vehicles on the left, the
// motor vehicles' model on the right, and the fields of what is chosen.
Item {
    id: panel

    property QtObject dialog
    // Kept while the dialog exists: the panel is made once per dialog.
    property bool motorSelected: true
    readonly property real preferredContentWidth: 384
    readonly property real preferredContentHeight: content.implicitHeight
    readonly property var modelNames: ["IDM", "OVM", "Wiedemann74", "Wiedemann99"]
    readonly property var keysByModel: [
        ["motor.safeTimeInterval", "motor.spaceBetween", "motor.alfa", "motor.beit"],
        ["ovm.hc", "ovm.alpha"],
        ["w74.AXAdd", "w74.AXMult", "w74.BXAdd", "w74.BXMult", "w74.EXAdd", "w74.EXMult", "w74.OPDVAdd",
         "w74.OPDVMult", "w74.CX", "w74.BNULLMult", "w74.BMAXadd", "w74.BMINadd"],
        ["w99.CC0", "w99.CC1", "w99.CC2", "w99.CC3", "w99.CC4", "w99.CC5", "w99.CC6", "w99.BNULLmult",
         "w99.BMAXadd", "w99.BMINadd"]
    ]
    readonly property var nonmotorKeys: ["nonmotor.maxAcce", "nonmotor.desireDece", "nonmotor.safeTimeInterval",
                                         "nonmotor.spaceBetween", "nonmotor.alfa", "nonmotor.beit"]
    readonly property int modelIndex: dialog ? Math.max(0, Math.min(3, dialog.motorModelIndex)) : 0
    readonly property var shownKeys: motorSelected ? keysByModel[modelIndex] : nonmotorKeys

    implicitHeight: content.implicitHeight

    ColumnLayout {
        id: content

        width: parent.width
        spacing: 12

        RowLayout {
            spacing: 12

            ColumnLayout {
                spacing: 4

                RadioButton {
                    objectName: "motorModelRadio"
                    text: "机动车模型"
                    checked: panel.motorSelected
                    font.family: AutoTheme.fontFamily
                    onClicked: panel.motorSelected = true

                    AutoFocusRing {
                        anchors.margins: 1
                        owner: parent
                    }
                }

                RadioButton {
                    objectName: "nonmotorModelRadio"
                    text: "非机动车模型"
                    checked: !panel.motorSelected
                    font.family: AutoTheme.fontFamily
                    onClicked: {
                        panel.motorSelected = false
                        panel.dialog.motorModelIndex = 0
                    }

                    AutoFocusRing {
                        anchors.margins: 1
                        owner: parent
                    }
                }
            }

            Text {
                text: "模型选择："
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.secondaryText
            }

            AutoComboBox {
                objectName: "motorModelChoice"
                Layout.preferredWidth: 150
                enabled: panel.motorSelected
                model: panel.modelNames
                currentIndex: panel.modelIndex
                onActivated: panel.dialog.motorModelIndex = index
            }
        }

        GridLayout {
            columns: 2
            columnSpacing: 16
            rowSpacing: 8

            Repeater {
                model: panel.shownKeys

                AutoParameterField {
                    dialog: panel.dialog
                    key: modelData
                    fieldWidth: 160
                }
            }
        }
    }
}
