import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A parameter's label and text field. The field limits what can be typed to
// its range; every keystroke stores the text in the dialog's values, which
// the controller checks and turns into numbers on saving.
ColumnLayout {
    id: item

    property QtObject dialog
    property string key
    property string label: ""
    property bool labelAbove: true
    property real fieldWidth: 120
    readonly property var description: dialog ? dialog.field(key) : ({})
    readonly property bool editable: description.editable !== false
    readonly property alias field: input

    spacing: 4

    Text {
        visible: item.labelAbove
        text: item.label !== "" ? item.label : String(item.description.label || item.key)
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: item.editable ? AutoTheme.secondaryText : AutoTheme.mutedText
        wrapMode: Text.Wrap
        Layout.maximumWidth: Math.max(item.fieldWidth, 160)
    }

    AutoTextField {
        id: input

        objectName: "parameter_" + item.key
        Layout.preferredWidth: item.fieldWidth
        readOnly: !item.editable
        color: item.editable ? AutoTheme.primaryText : AutoTheme.mutedText
        text: item.dialog ? item.dialog.valueText(item.key) : ""
        validator: item.description.integer
                   ? intValidator : decimalValidator
        onTextEdited: item.dialog.setValue(item.key, text)

        IntValidator {
            id: intValidator

            bottom: Math.min(0, Math.floor(item.description.minimum === undefined ? 0 : item.description.minimum))
            top: Math.ceil(item.description.maximum === undefined ? 1e9 : item.description.maximum)
        }

        DoubleValidator {
            id: decimalValidator

            bottom: Math.min(0, item.description.minimum === undefined ? 0 : item.description.minimum)
            top: item.description.maximum === undefined ? 1e9 : item.description.maximum
            decimals: 6
            notation: DoubleValidator.StandardNotation
        }
    }
}
