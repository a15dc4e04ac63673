import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"
import "AutoFieldAccent.js" as FieldAccent

ComboBox {
    id: control

    property int textAlignment: Text.AlignLeft
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme
    readonly property Item accentSource: FieldAccent.accentSource(control)
    readonly property color hoverBorderColor: accentSource ? accentSource.fieldAccentColor : AutoTheme.panelBorderSoft
    readonly property color focusBorderColor: accentSource ? accentSource.fieldAccentColor : AutoTheme.actionBlue
    readonly property bool emphasised: activeFocus || popup.visible
    readonly property color currentBorderColor: !enabled ? AutoTheme.panelBorderMuted
                                                         : emphasised ? focusBorderColor
                                                                      : hovered ? hoverBorderColor
                                                                                : AutoTheme.panelBorderSoft

    implicitHeight: 30
    leftPadding: 10
    rightPadding: 30
    font.family: AutoTheme.fontFamily
    font.pixelSize: 12
    hoverEnabled: true

    contentItem: Text {
        text: control.displayText
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? AutoTheme.primaryText : AutoTheme.disabledText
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
            textFormat: Text.PlainText
            font: control.font
            color: AutoTheme.primaryText
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: control.textAlignment
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: row.highlighted ? AutoTheme.hoverBlue : AutoTheme.panelDeep
        }
    }

    indicator: Rectangle {
        x: control.width - width - 5
        y: (control.height - height) / 2
        width: 22
        height: 22
        radius: 5
        color: control.popup.visible ? AutoTheme.activeBlue
                                     : control.hovered ? AutoTheme.panelGlassSoft : "transparent"

        Text {
            anchors.centerIn: parent
            text: "▾"
            font.pixelSize: 15
            font.bold: true
            color: control.enabled ? control.currentBorderColor : AutoTheme.disabledText
            rotation: control.popup.visible ? 180 : 0

            Behavior on rotation {
                NumberAnimation { duration: 120 }
            }
        }
    }

    background: Rectangle {
        radius: AutoTheme.smallRadius
        color: control.enabled ? AutoTheme.panelGlassMuted : AutoTheme.panelDeep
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
            color: AutoTheme.panelDeep
            border.width: 1
            border.color: AutoTheme.actionBlue
        }
    }
}
