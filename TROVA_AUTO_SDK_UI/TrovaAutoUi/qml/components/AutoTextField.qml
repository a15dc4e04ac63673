import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"
import "AutoFieldAccent.js" as FieldAccent

TextField {
    id: control

    readonly property AutoTheme theme: AutoTheme {}
    readonly property Item accentSource: FieldAccent.accentSource(control)
    readonly property color hoverBorderColor: accentSource ? accentSource.fieldAccentColor : theme.panelBorderSoft
    readonly property color focusBorderColor: accentSource ? accentSource.fieldAccentColor : theme.actionBlue

    implicitHeight: 30
    leftPadding: 10
    rightPadding: readOnly ? 42 : 10
    font.family: theme.fontFamily
    font.pixelSize: 12
    color: enabled ? theme.primaryText : theme.disabledText
    placeholderTextColor: theme.mutedText
    selectionColor: theme.actionBlue
    selectedTextColor: "#ffffff"
    selectByMouse: true
    hoverEnabled: true

    background: Rectangle {
        readonly property bool passive: control.readOnly || !control.enabled

        radius: control.theme.smallRadius
        color: passive ? control.theme.panelDeep : control.theme.panelGlassMuted
        border.width: control.activeFocus ? 2 : 1
        border.color: passive ? control.theme.panelBorderMuted
                              : control.activeFocus ? control.focusBorderColor
                                                    : control.hovered ? control.hoverBorderColor
                                                                      : control.theme.panelBorderSoft

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 7
            anchors.verticalCenter: parent.verticalCenter
            visible: control.readOnly
            text: "只读"
            font.family: control.theme.fontFamily
            font.pixelSize: 9
            color: control.theme.mutedText
        }
    }
}
