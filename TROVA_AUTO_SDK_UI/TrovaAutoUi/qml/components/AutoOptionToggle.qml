import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

// A check box drawn as a switch.
CheckBox {
    id: control

    property bool framed: true
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    implicitHeight: 36
    padding: 10
    spacing: 8
    font.family: AutoTheme.fontFamily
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
        color: control.checked ? AutoTheme.actionBlue : AutoTheme.panelDeep
        border.width: control.checked ? 0 : 1
        border.color: AutoTheme.panelBorderSoft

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
        textFormat: Text.PlainText
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize
        font.bold: control.checked
        color: control.enabled ? AutoTheme.primaryText : AutoTheme.disabledText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: AutoTheme.smallRadius
        color: control.hovered ? AutoTheme.hoverBlue
                               : control.framed ? AutoTheme.panelGlassMuted : "transparent"
        border.width: control.framed ? 1 : 0
        border.color: control.checked ? AutoTheme.actionBlue : AutoTheme.panelBorderMuted

        AutoFocusRing {
            owner: control
        }
    }
}
