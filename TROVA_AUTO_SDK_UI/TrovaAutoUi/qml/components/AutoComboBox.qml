import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"
import "AutoFieldAccent.js" as FieldAccent

ComboBox {
    id: control

    property int textAlignment: Text.AlignLeft
    readonly property AutoTheme theme: AutoTheme {}
    readonly property Item accentSource: FieldAccent.accentSource(control)
    readonly property color hoverBorderColor: accentSource ? accentSource.fieldAccentColor : theme.panelBorderSoft
    readonly property color focusBorderColor: accentSource ? accentSource.fieldAccentColor : theme.actionBlue
    readonly property bool emphasised: activeFocus || popup.visible
    readonly property color currentBorderColor: !enabled ? theme.panelBorderMuted
                                                         : emphasised ? focusBorderColor
                                                                      : hovered ? hoverBorderColor
                                                                                : theme.panelBorderSoft

    implicitHeight: 30
    leftPadding: 10
    rightPadding: 30
    font.family: theme.fontFamily
    font.pixelSize: 12
    hoverEnabled: true

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: control.enabled ? control.theme.primaryText : control.theme.disabledText
        horizontalAlignment: control.textAlignment
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ItemDelegate {
        id: row

        width: ListView.view ? ListView.view.width : control.width
        height: 30
        highlighted: control.highlightedIndex === index
        hoverEnabled: true

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        contentItem: Text {
            text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole]
                                                                    : model[control.textRole])
                                   : modelData
            font: control.font
            color: control.theme.primaryText
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: control.textAlignment
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: row.highlighted ? control.theme.hoverBlue : control.theme.panelDeep
        }
    }

    indicator: Rectangle {
        x: control.width - width - 5
        y: (control.height - height) / 2
        width: 22
        height: 22
        radius: 5
        color: control.popup.visible ? control.theme.activeBlue
                                     : control.hovered ? control.theme.panelGlassSoft : "transparent"

        Text {
            anchors.centerIn: parent
            text: "▾"
            font.pixelSize: 15
            font.bold: true
            color: control.enabled ? control.currentBorderColor : control.theme.disabledText
            rotation: control.popup.visible ? 180 : 0

            Behavior on rotation {
                NumberAnimation { duration: 120 }
            }
        }
    }

    background: Rectangle {
        radius: control.theme.smallRadius
        color: control.enabled ? control.theme.panelGlassMuted : control.theme.panelDeep
        border.width: control.emphasised ? 2 : 1
        border.color: control.currentBorderColor
    }

    popup: Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 210)
        padding: 1

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex

            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            color: control.theme.panelDeep
            border.width: 1
            border.color: control.theme.actionBlue
        }
    }
}
