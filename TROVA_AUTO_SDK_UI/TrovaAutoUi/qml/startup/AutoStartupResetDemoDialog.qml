import QtQuick 2.15
import "../components"
import "../theme"

// The question before a demo network is reset to the copy shipped with the
// program. Closing it forgets the demo asked about.
AutoDialog {
    id: startupResetDemoDialog

    // The start page, which holds the demo to reset.
    property Item startPage

    objectName: "startupResetDemoDialog"
    anchors.centerIn: parent
    width: 460
    modal: true
    resizable: false
    title: "重置范例路网"
    onClosed: {
        startPage.pendingResetDemoId = ""
        startPage.pendingResetDemoTitle = ""
    }

    Column {
        width: startupResetDemoDialog.availableWidth
        spacing: 16

        Text {
            width: parent.width
            text: "将用随程序发布的范例原件覆盖“" + startPage.pendingResetDemoTitle
                  + "”，丢弃你对这个范例路网做过的所有修改。此操作无法撤销。"
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.secondaryText
            wrapMode: Text.Wrap
        }

        Row {
            anchors.right: parent.right
            spacing: 10

            AutoActionButton {
                width: 80
                height: 32
                text: "取消"
                onClicked: startupResetDemoDialog.close()
            }

            AutoActionButton {
                objectName: "startupConfirmResetButton"
                width: 96
                height: 32
                danger: true
                enabled: !startPage.busy
                text: "确认重置"
                onClicked: {
                    // Closing clears the pending values: take the id first.
                    var demoId = startPage.pendingResetDemoId
                    startupResetDemoDialog.close()
                    if (demoId !== "")
                        startPage.startupController.resetDemoProject(demoId)
                }
            }
        }
    }
}
