import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

// A check box drawn as a switch.
CheckBox {
    id: control

    property bool framed: true
    readonly property AutoTheme theme: AutoTheme {}

    implicitHeight: 36
    padding: 10
    spacing: 8
    font.family: theme.fontFamily
    font.pixelSize: 12
    hoverEnabled: true

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        width: 30
        height: 16
        radius: height / 2
        color: control.checked ? control.theme.actionBlue : control.theme.panelDeep
        border.width: control.checked ? 0 : 1
        border.color: control.theme.panelBorderSoft

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: 12
            height: 12
            radius: 6
            color: "#ffffff"
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize
        font.bold: control.checked
        color: control.enabled ? control.theme.primaryText : control.theme.disabledText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: control.theme.smallRadius
        color: control.hovered ? control.theme.hoverBlue
                               : control.framed ? control.theme.panelGlassMuted : "transparent"
        border.width: control.framed ? 1 : 0
        border.color: control.checked ? control.theme.actionBlue : control.theme.panelBorderMuted
    }
}
