import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"
import "AutoFieldAccent.js" as FieldAccent

TextField {
    id: control

    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme
    readonly property Item accentSource: FieldAccent.accentSource(control)
    readonly property color hoverBorderColor: accentSource ? accentSource.fieldAccentColor : AutoTheme.panelBorderSoft
    readonly property color focusBorderColor: accentSource ? accentSource.fieldAccentColor : AutoTheme.actionBlue

    implicitHeight: 30
    leftPadding: 10
    rightPadding: readOnly ? 42 : 10
    font.family: AutoTheme.fontFamily
    font.pixelSize: 12
    color: enabled ? AutoTheme.primaryText : AutoTheme.disabledText
    placeholderTextColor: AutoTheme.mutedText
    selectionColor: AutoTheme.actionBlue
    selectedTextColor: "#ffffff"
    selectByMouse: true
    hoverEnabled: true

    // A number field entered by Tab or a click has its value selected, so
    // that what is typed replaces it, as in desktop forms. The click has
    // placed the caret by then; a selection it dragged is kept.
    onActiveFocusChanged: {
        if (!activeFocus || validator === null || readOnly)
            return
        if (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason
                || (focusReason === Qt.MouseFocusReason && selectionStart === selectionEnd))
            selectAll()
    }

    background: Rectangle {
        readonly property bool passive: control.readOnly || !control.enabled

        radius: AutoTheme.smallRadius
        color: passive ? AutoTheme.panelDeep : AutoTheme.panelGlassMuted
        border.width: control.activeFocus ? 2 : 1
        border.color: passive ? AutoTheme.panelBorderMuted
                              : control.activeFocus ? control.focusBorderColor
                                                    : control.hovered ? control.hoverBorderColor
                                                                      : AutoTheme.panelBorderSoft

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 7
            anchors.verticalCenter: parent.verticalCenter
            visible: control.readOnly
            text: "只读"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 9
            color: AutoTheme.mutedText
        }
    }
}
