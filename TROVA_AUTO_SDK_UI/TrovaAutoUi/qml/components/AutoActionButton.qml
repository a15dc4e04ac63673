import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

Button {
    id: control

    property bool primary: false
    property bool danger: false
    property color primaryColor: AutoTheme.activeBlue
    property color primaryHoverColor: AutoTheme.hoverBlue
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    implicitHeight: 30
    font.family: AutoTheme.fontFamily
    font.pixelSize: 12

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize
        font.bold: control.primary
        color: control.enabled ? AutoTheme.primaryText : AutoTheme.disabledText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: AutoTheme.smallRadius
        color: {
            if (!control.enabled)
                return AutoTheme.panelGlassMuted
            if (control.pressed || control.hovered)
                return control.danger ? AutoTheme.dangerRed : control.primaryHoverColor
            return control.primary ? control.primaryColor : AutoTheme.panelGlassMuted
        }
        border.width: 1
        border.color: control.danger ? AutoTheme.dangerRed
                                     : control.primary ? AutoTheme.actionBlue : AutoTheme.panelBorderSoft
    }
}
