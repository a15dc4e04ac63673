import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A labelled text field of the vehicle-under-test form; `edited` follows
// the user's typing only, not texts the dialog fills in.
ColumnLayout {
    property alias label: labelText.text
    property alias field: input
    property alias text: input.text
    property alias placeholder: input.placeholderText
    property alias validator: input.validator
    readonly property bool acceptableInput: input.acceptableInput
    signal edited()

    Layout.fillWidth: true
    spacing: 4
    Text {
        id: labelText
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.secondaryText
    }
    AutoTextField {
        id: input
        Layout.fillWidth: true
        onTextEdited: parent.edited()
    }
}
