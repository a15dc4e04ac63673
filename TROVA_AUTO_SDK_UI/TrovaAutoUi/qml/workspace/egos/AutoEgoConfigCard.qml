import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// One vehicle of the dialog's list: its name and kind, with 复制 and 删除
// for the user's own vehicles. A card not yet saved (`isNew`) offers only
// 删除, which drops it.
Rectangle {
    id: card

    property var entry: ({})
    property bool selected: false
    // A pick, a copy and a removal wait while the form holds unsaved edits.
    property bool formModified: false
    property bool editable: false
    readonly property bool isNew: entry.isNew === true
    signal picked()
    signal copyAsked()
    signal removeAsked()

    height: 52
    radius: AutoTheme.smallRadius
    color: selected ? AutoTheme.semanticBlueSoft : AutoTheme.panelGlassMuted
    border.width: 1
    border.color: selected ? AutoTheme.actionBlue : AutoTheme.panelBorderMuted

    MouseArea {
        anchors.fill: parent
        enabled: !card.isNew && !card.formModified
        onClicked: card.picked()
    }
    ColumnLayout {
        anchors.left: parent.left
        anchors.right: cardButtons.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 10
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: card.entry.name ? String(card.entry.name) : "未命名主车"
            elide: Text.ElideRight
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: AutoTheme.primaryText
        }
        Text {
            text: Number(card.entry.id) < 0 ? "内置车辆" : "外接车辆"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.mutedText
        }
    }
    Row {
        id: cardButtons
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        visible: Number(card.entry.id) >= 0
        AutoActionButton {
            text: "复制"
            width: 44
            visible: !card.isNew
            enabled: card.editable && !card.formModified
            onClicked: card.copyAsked()
        }
        AutoActionButton {
            text: "删除"
            width: 44
            danger: true
            enabled: card.editable && (card.isNew || !card.formModified)
            onClicked: card.removeAsked()
        }
    }
}
