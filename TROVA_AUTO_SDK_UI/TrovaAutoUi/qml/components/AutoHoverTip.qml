import QtQuick 2.15
import "AutoFieldAccent.js" as FieldAccent

// A tool tip over its parent made only while it shows: every mark and
// button of a card has one, and a list of cards would otherwise make all
// those popups with each card it shows. It stays inside its card: the
// native canvas beside the cards' panel would hide what reaches over it.
Loader {
    id: hoverTip

    property bool shown: false
    property string text
    property real preferredWidth: 240
    property bool placeBelow: false

    anchors.fill: parent
    active: shown
    sourceComponent: AutoToolTip {
        parent: hoverTip
        visible: true
        text: hoverTip.text
        preferredWidth: hoverTip.preferredWidth
        placeBelow: hoverTip.placeBelow
        boundaryItem: FieldAccent.accentSource(hoverTip)
    }
}
