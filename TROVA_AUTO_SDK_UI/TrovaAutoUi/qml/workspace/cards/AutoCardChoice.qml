import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A labelled choice of a card: `options` of {label, value}; `chosen` is
// emitted with the value the user picks.
ColumnLayout {
    id: choice

    property string label
    property string helpText
    property var options: []
    property var currentValue
    property string emptyText: ""
    property alias combo: combo

    signal chosen(var value)

    function indexOfValue(value) {
        for (var i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return i
        }
        return 0
    }

    spacing: 4

    Row {
        spacing: 4

        Text {
            text: choice.label
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.secondaryText
        }
        Text {
            visible: choice.helpText !== ""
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
                text: choice.helpText
            }
        }
    }

    AutoComboBox {
        id: combo

        Layout.fillWidth: true
        model: choice.options.length > 0 ? choice.options.map(function(option) { return option.label })
                                         : [choice.emptyText]
        currentIndex: choice.indexOfValue(choice.currentValue)
        onActivated: {
            if (choice.options.length > 0 && choice.options[index].value !== choice.currentValue)
                choice.chosen(choice.options[index].value)
        }
    }
}
