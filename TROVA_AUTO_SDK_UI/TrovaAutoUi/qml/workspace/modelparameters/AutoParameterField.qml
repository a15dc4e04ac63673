import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A parameter's label and text field. The field takes any number of the
// field's form (a minus sign only where the range has negatives, an
// integer field no decimals); a value outside the range stays as typed and
// the field says why it cannot be saved. Every keystroke stores the text in
// the dialog's values, which the controller checks and turns into numbers
// on saving.
ColumnLayout {
    id: item

    property QtObject dialog
    property string key
    property string label: ""
    property bool labelAbove: true
    property real fieldWidth: 120
    readonly property var description: dialog ? dialog.field(key) : ({})
    readonly property bool editable: description.editable !== false
    readonly property bool negativeAllowed: description.minimum === undefined || description.minimum < 0
    readonly property alias field: input
    // Why the typed value would be refused; empty while it would not.
    readonly property string problem: editable && dialog ? dialog.problemOf(key) : ""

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
        validator: RegularExpressionValidator {
            regularExpression: new RegExp("^" + (item.negativeAllowed ? "-?" : "")
                                          + (item.description.integer ? "\\d*$" : "\\d*(\\.\\d{0,6})?$"))
        }
        onTextEdited: item.dialog.setValue(item.key, text)
    }

    Text {
        objectName: "parameterProblem_" + item.key
        visible: text !== ""
        text: item.problem
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        color: AutoTheme.dangerRed
        // Beside other fields in a row, the reason runs on under the row's
        // text instead of widening the field's column.
        wrapMode: item.labelAbove ? Text.Wrap : Text.NoWrap
        Layout.maximumWidth: item.labelAbove ? Math.max(item.fieldWidth, 160) : item.fieldWidth
    }
}
