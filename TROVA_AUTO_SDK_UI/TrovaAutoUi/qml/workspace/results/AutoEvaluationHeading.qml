import QtQuick 2.15
import "../../theme"

// A heading of the evaluation panel's pages.
Text {
    textFormat: Text.PlainText
    font.family: AutoTheme.fontFamily
    font.pixelSize: 14
    font.bold: true
    color: AutoTheme.primaryText
}
