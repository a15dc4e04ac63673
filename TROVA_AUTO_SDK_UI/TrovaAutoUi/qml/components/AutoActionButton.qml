import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

Button {
    id: control

    property bool primary: false
    property bool danger: false
    property color primaryColor: AutoTheme.activeBlue
    property color primaryHoverColor: AutoTheme.hoverBlue
    // An icon of qml/assets/icons shown before the text, when set.
    property string iconName
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    implicitHeight: 30
    font.family: AutoTheme.fontFamily
    font.pixelSize: 12

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth + (icon.visible ? icon.width + 6 : 0)
        implicitHeight: label.implicitHeight

        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6

            AutoIcon {
                id: icon
                visible: control.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: visible ? "../assets/icons/" + control.iconName : ""
                color: label.color
            }

            Text {
                id: label
                width: Math.min(implicitWidth, control.availableWidth - (icon.visible ? icon.width + 6 : 0))
                text: control.text
                textFormat: Text.PlainText
                font.family: control.font.family
                font.pixelSize: control.font.pixelSize
                font.bold: control.primary
                color: control.enabled ? AutoTheme.primaryText : AutoTheme.disabledText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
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

        AutoFocusRing {
            owner: control
        }
    }
}
