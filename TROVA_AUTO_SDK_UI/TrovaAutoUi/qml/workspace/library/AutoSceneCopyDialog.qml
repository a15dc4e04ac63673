import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// Confirms a copy of the chosen scenes and folders and asks where single
// scenes go. `copy` receives the target folder's key ("" for the root) and
// answers whether it worked; only then does the dialog close, else it says
// why above its buttons.
AutoDialog {
    id: dialog

    property int sceneCount: 0
    property int folderCount: 0
    property int folderSceneCount: 0
    // The copy targets: maps with "id" and "name", the root first.
    property var targetOptions: []
    property var copy: function(targetFolderKey) { return false }
    property QtObject workspaceController
    readonly property string targetFolderKey: targetCombo.currentIndex >= 0 && targetCombo.currentIndex < targetOptions.length
                                              ? targetOptions[targetCombo.currentIndex].id : ""

    title: "复制场景与文件夹"
    modal: true
    resizable: false
    anchors.centerIn: parent
    width: Math.min(460, parent ? parent.width * 0.9 : 460)
    standardButtons: Dialog.NoButton
    onAboutToShow: {
        targetCombo.currentIndex = 0
        status.clear()
    }

    function submit() {
        if (copy(targetFolderKey))
            close()
        else if (workspaceController)
            status.showFrom(workspaceController)
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 10

        Text {
            objectName: "copySummary"
            Layout.fillWidth: true
            text: "将复制 " + dialog.sceneCount + " 个单独场景、" + dialog.folderCount + " 个文件夹"
                  + (dialog.folderSceneCount > 0 ? "（文件夹内共 " + dialog.folderSceneCount + " 个场景）" : "")
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.primaryText
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            text: dialog.sceneCount > 0 ? "单独选择的场景复制到：" : "当前只复制文件夹，文件夹将生成同级副本。"
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.secondaryText
            wrapMode: Text.Wrap
        }

        AutoComboBox {
            id: targetCombo

            objectName: "copyTargetCombo"
            Layout.fillWidth: true
            visible: dialog.sceneCount > 0
            model: dialog.targetOptions
            textRole: "name"
        }

        Text {
            Layout.fillWidth: true
            visible: dialog.folderCount > 0
            text: "文件夹会连同内部全部场景复制为新的同级文件夹；重名项自动使用“副本”名称。"
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.mutedText
            wrapMode: Text.Wrap
        }

        AutoStatusLine {
            id: status

            objectName: "sceneCopyStatus"
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 4
            spacing: 8

            AutoActionButton {
                Layout.preferredWidth: 88
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "copyConfirmButton"
                Layout.preferredWidth: 88
                primary: true
                text: "复制"
                onClicked: dialog.submit()
            }
        }
    }
}
