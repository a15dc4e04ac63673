import QtQuick 2.15
import "../theme"
import "../components"

// A card of the start page's home panel: icon, tag, title, summary and an
// arrow; clicking it opens its panel.
Rectangle {
    id: card

    property real uiScale: 1
    property url icon
    property string tag
    property string title
    property string summary

    signal activated()

    function dp(value) {
        return Math.round(value * uiScale)
    }

    radius: AutoTheme.panelRadius
    color: area.containsMouse && enabled ? AutoTheme.hoverBlue : AutoTheme.panelGlassSoft
    border.width: 1
    border.color: area.containsMouse && enabled ? AutoTheme.actionBlue : AutoTheme.panelBorderMuted

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: card.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.activated()
    }

    Rectangle {
        id: iconTile

        anchors.left: parent.left
        anchors.leftMargin: card.dp(18)
        anchors.verticalCenter: parent.verticalCenter
        width: card.dp(48)
        height: width
        radius: card.dp(10)
        color: AutoTheme.semanticBlueSoft

        AutoIcon {
            anchors.centerIn: parent
            width: card.dp(26)
            height: width
            source: card.icon
            color: AutoTheme.cyan
        }
    }

    Column {
        anchors.left: iconTile.right
        anchors.leftMargin: card.dp(16)
        anchors.right: arrow.left
        anchors.rightMargin: card.dp(12)
        anchors.verticalCenter: parent.verticalCenter
        spacing: card.dp(4)

        Text {
            text: card.tag
            font.family: AutoTheme.fontFamily
            font.pixelSize: card.dp(11)
            font.bold: true
            font.letterSpacing: card.dp(1)
            color: AutoTheme.cyan
        }

        Text {
            text: card.title
            font.family: AutoTheme.fontFamily
            font.pixelSize: card.dp(18)
            font.bold: true
            color: AutoTheme.primaryText
        }

        Text {
            width: parent.width
            text: card.summary
            font.family: AutoTheme.fontFamily
            font.pixelSize: card.dp(12)
            color: AutoTheme.secondaryText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Text {
        id: arrow

        anchors.right: parent.right
        anchors.rightMargin: card.dp(18)
        anchors.verticalCenter: parent.verticalCenter
        text: "→"
        font.pixelSize: card.dp(20)
        color: area.containsMouse && card.enabled ? AutoTheme.cyan : AutoTheme.mutedText
    }
}
