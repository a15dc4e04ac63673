import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

Button {
    id: control

    property bool primary: false
    property bool danger: false
    property color primaryColor: theme.activeBlue
    property color primaryHoverColor: theme.hoverBlue
    readonly property AutoTheme theme: AutoTheme {}

    implicitHeight: 30
    font.family: theme.fontFamily
    font.pixelSize: 12

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Text {
        text: control.text
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize
        font.bold: control.primary
        color: control.enabled ? control.theme.primaryText : control.theme.disabledText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: control.theme.smallRadius
        color: {
            if (!control.enabled)
                return control.theme.panelGlassMuted
            if (control.pressed || control.hovered)
                return control.danger ? control.theme.dangerRed : control.primaryHoverColor
            return control.primary ? control.primaryColor : control.theme.panelGlassMuted
        }
        border.width: 1
        border.color: control.danger ? control.theme.dangerRed
                                     : control.primary ? control.theme.actionBlue : control.theme.panelBorderSoft
    }
}
