import QtQuick 2.15
import QtQuick.Layouts 1.15

// The pedestrian model: every field at once, in two columns, each label
// above its field.
Item {
    id: panel

    property QtObject dialog
    readonly property real preferredContentWidth: 444
    readonly property real preferredContentHeight: grid.implicitHeight
    readonly property var keys: ["maxSpeed", "maxAcce", "reachFinalTargetRadius", "reachMiddleTargetRadius",
                                 "reachTempTargetRadius", "detectNewTargetIntervalWhenReachTemp",
                                 "detectNewTargetIntervalWhenDetouring", "meshSideLength",
                                 "repulsiveForceStartStandard", "densityTooHighStandard"]

    implicitHeight: grid.implicitHeight

    GridLayout {
        id: grid

        width: parent.width
        columns: 2
        columnSpacing: 20
        rowSpacing: 10

        Repeater {
            model: panel.keys

            AutoParameterField {
                dialog: panel.dialog
                key: modelData
                fieldWidth: 200
            }
        }
    }
}
