import QtQuick 2.15
import "../../theme"

// A rounded label of a count on the evaluation panel's pages.
Rectangle {
    property alias text: chipText.text

    implicitWidth: chipText.implicitWidth + 16
    implicitHeight: 24
    radius: 12
    color: AutoTheme.semanticBlueSoft

    Text {
        id: chipText

        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        color: AutoTheme.primaryText
    }
}
