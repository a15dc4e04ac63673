import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// Asks for the name of a new folder or scene. `create` receives the text as
// typed and answers whether it was created; only then does the dialog close,
// else it says why under the field. Enter creates even with an empty field:
// the controller answers that.
AutoDialog {
    id: dialog

    property string label
    property string placeholder
    property var create: function(name) { return false }
    property QtObject workspaceController
    readonly property bool nameGiven: nameField.text.trim() !== ""

    function submit() {
        if (dialog.create(nameField.text))
            dialog.close()
        else if (workspaceController)
            status.showFrom(workspaceController)
    }

    modal: true
    resizable: false
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width * 0.9 : 420)
    standardButtons: Dialog.NoButton
    onAboutToShow: {
        nameField.text = ""
        status.clear()
    }
    onOpened: nameField.forceActiveFocus()

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 10

        Text {
            text: dialog.label
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.secondaryText
        }

        AutoTextField {
            id: nameField

            objectName: "sceneNameField"
            Layout.fillWidth: true
            placeholderText: dialog.placeholder
            onAccepted: dialog.submit()
        }

        AutoStatusLine {
            id: status

            objectName: "sceneNameStatus"
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 6
            spacing: 8

            AutoActionButton {
                Layout.preferredWidth: 88
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "sceneNameCreateButton"
                Layout.preferredWidth: 88
                primary: true
                enabled: dialog.nameGiven
                text: "创建"
                onClicked: dialog.submit()
            }
        }
    }
}
