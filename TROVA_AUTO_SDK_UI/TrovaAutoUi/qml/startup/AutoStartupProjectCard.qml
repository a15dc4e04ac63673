import QtQuick 2.15
import "../theme"
import "../components"

// One row of the demo or the recent-project list: an accent bar, the title
// with its tags, the path and a summary line, and an optional trailing
// button. Clicking the card outside the button area opens it.
Rectangle {
    id: card

    property real uiScale: 1
    property string title
    property string path
    property string summary
    property bool available: true
    // Drawn struck through and greyed when the row is not available.
    property bool strikeWhenUnavailable: false
    property bool demoTag: false
    property bool modifiedTag: false
    property bool openable: false
    property string actionText
    property string actionToolTip
    property bool actionDanger: false
    property bool actionEnabled: true
    // Clicks in this strip at the right edge do not open the card.
    property real actionAreaWidth: 0

    readonly property bool struck: strikeWhenUnavailable && !available
    readonly property color titleColor: struck ? AutoTheme.disabledText : AutoTheme.primaryText

    signal openRequested()
    signal actionRequested()

    function dp(value) {
        return Math.round(value * uiScale)
    }

    radius: AutoTheme.smallRadius
    color: cardArea.containsMouse && openable ? AutoTheme.hoverBlue : AutoTheme.panelGlassSoft
    border.width: 1
    border.color: AutoTheme.panelBorderMuted

    MouseArea {
        id: cardArea

        anchors.fill: parent
        anchors.rightMargin: card.actionAreaWidth
        hoverEnabled: true
        enabled: card.openable
        cursorShape: card.openable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.openRequested()
    }

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: card.dp(10)
        width: card.dp(3)
        radius: width / 2
        color: card.available ? AutoTheme.actionBlue : AutoTheme.disabledText
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: card.dp(24)
        anchors.right: actionButton.visible ? actionButton.left : parent.right
        anchors.rightMargin: card.dp(14)
        anchors.verticalCenter: parent.verticalCenter
        spacing: card.dp(5)

        Row {
            width: parent.width
            spacing: card.dp(8)

            Text {
                id: titleText

                width: Math.min(implicitWidth, parent.width - tags.width - parent.spacing)
                text: card.title
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: card.dp(15)
                font.bold: true
                font.strikeout: card.struck
                color: card.titleColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Row {
                id: tags

                anchors.verticalCenter: titleText.verticalCenter
                spacing: card.dp(6)

                Repeater {
                    model: (card.demoTag ? [{ text: "范例", color: AutoTheme.cyan }] : [])
                           .concat(card.modifiedTag ? [{ text: "已更改", color: AutoTheme.warningOrange }] : [])

                    Rectangle {
                        width: tagText.implicitWidth + card.dp(12)
                        height: tagText.implicitHeight + card.dp(4)
                        radius: height / 2
                        color: AutoTheme.withAlpha(modelData.color, 0.14)
                        border.width: 1
                        border.color: AutoTheme.withAlpha(modelData.color, 0.6)

                        Text {
                            id: tagText

                            anchors.centerIn: parent
                            text: modelData.text
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: card.dp(11)
                            color: modelData.color
                        }
                    }
                }
            }
        }

        Text {
            id: pathText

            width: parent.width
            text: card.path
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: card.dp(12)
            font.strikeout: card.struck
            color: card.struck ? AutoTheme.disabledText : AutoTheme.mutedText
            elide: Text.ElideMiddle
            maximumLineCount: 1

            HoverHandler {
                id: pathHover
            }

            AutoToolTip {
                visible: pathHover.hovered && card.path !== ""
                text: card.path
                preferredWidth: card.width
            }
        }

        Text {
            width: parent.width
            text: card.summary
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: card.dp(12)
            font.strikeout: card.struck
            color: card.struck ? AutoTheme.disabledText : AutoTheme.secondaryText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    AutoActionButton {
        id: actionButton

        objectName: "projectCardAction"
        anchors.right: parent.right
        anchors.rightMargin: card.dp(14)
        anchors.verticalCenter: parent.verticalCenter
        width: card.dp(66)
        height: card.dp(30)
        visible: card.actionText !== ""
        enabled: card.actionEnabled
        danger: card.actionDanger
        text: card.actionText
        font.pixelSize: card.dp(12)
        onClicked: card.actionRequested()

        AutoToolTip {
            visible: actionButton.hovered && card.actionToolTip !== ""
            text: card.actionToolTip
            preferredWidth: card.dp(260)
        }
    }
}
