import QtQuick 2.15
import "../../theme"

// A caption of the evaluation panel: small secondary text.
Text {
    textFormat: Text.PlainText
    font.family: AutoTheme.fontFamily
    font.pixelSize: 12
    color: AutoTheme.secondaryText
}
