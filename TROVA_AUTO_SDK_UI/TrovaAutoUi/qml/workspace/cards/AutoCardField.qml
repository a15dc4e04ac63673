import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A labelled number field of a card: shows its value with two decimals
// (or as an integer) and hands the typed number over when editing ends.
ColumnLayout {
    id: field

    property string label
    property string helpText
    property string value
    property bool integer: false
    property bool readOnly: false
    property alias input: input

    property alias placeholderText: input.placeholderText

    signal committed(real number)
    signal edited(string text)
    signal finished()

    spacing: 4

    Row {
        spacing: 4

        Text {
            text: field.label
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.secondaryText
        }
        Text {
            visible: field.helpText !== ""
            text: "?"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            font.bold: true
            color: AutoTheme.mutedText

            HoverHandler {
                id: helpHover
            }
            AutoHoverTip {
                shown: helpHover.hovered
                preferredWidth: 300
                text: field.helpText
            }
        }
    }

    AutoTextField {
        id: input

        Layout.fillWidth: true
        text: field.value
        readOnly: field.readOnly
        validator: field.integer ? integerValidator : decimalValidator
        onTextEdited: field.edited(text)
        onEditingFinished: {
            field.finished()
            var number = Number(text)
            if (!field.readOnly && text.trim() !== "" && isFinite(number) && text !== field.value)
                field.committed(number)
            // The card stays through the edit: the field shows the value
            // as the card holds it now, also when the host refused it.
            text = Qt.binding(function() { return field.value })
        }

        IntValidator {
            id: integerValidator
            bottom: 1
        }
        DoubleValidator {
            id: decimalValidator
            bottom: 0
            notation: DoubleValidator.StandardNotation
        }
    }
}
