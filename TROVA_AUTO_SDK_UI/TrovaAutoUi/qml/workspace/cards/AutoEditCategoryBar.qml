import QtQuick 2.15
import "../../theme"
import "AutoEditCardItems.js" as Items

// The categories of the shown editing tab with their card counts; a click
// asks for the category (`categoryActivated`), which switches it and arms
// its canvas tool.
Rectangle {
    id: bar

    property QtObject workspaceController
    property Item editPanel

    signal categoryActivated(string key)

    readonly property bool participants: editPanel && editPanel.participantsPanel
    readonly property var categories: participants ? Items.participantCategories : Items.elementCategories
    readonly property string current: !workspaceController ? ""
                                      : participants ? workspaceController.participantSubTab
                                                     : workspaceController.elementSubTab

    function count(key) {
        if (!editPanel)
            return 0
        return participants ? editPanel.participantCardCount(key) : editPanel.compactElementItems(key).length
    }

    height: 46
    radius: AutoTheme.smallRadius
    color: AutoTheme.panelAlt

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.categories

            Item {
                readonly property int cardCount: {
                    // Follow the same inputs as the editPanel's lists.
                    void bar.editPanel.cardItems
                    void bar.editPanel.draftRecord
                    void bar.editPanel.snapshotSerial
                    return bar.count(modelData.key)
                }

                objectName: "editCategory_" + modelData.key
                width: bar.width / bar.categories.length
                height: bar.height

                Text {
                    anchors.centerIn: parent
                    text: modelData.label + " (" + parent.cardCount + ")"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    font.bold: bar.current === modelData.key
                    color: bar.current === modelData.key ? AutoTheme.primaryText
                           : parent.cardCount > 0 ? AutoTheme.secondaryText : AutoTheme.mutedText
                }
                Rectangle {
                    visible: bar.participants
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(42, parent.width - 16)
                    height: 2
                    color: modelData.accent
                    opacity: bar.current === modelData.key ? 1 : 0.45
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.categoryActivated(modelData.key)
                }
            }
        }
    }
}
