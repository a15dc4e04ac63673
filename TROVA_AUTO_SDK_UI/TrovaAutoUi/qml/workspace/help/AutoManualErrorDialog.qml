import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../components"
import "../../theme"

// Shows why a manual could not be opened.
AutoDialog {
    id: dialog

    property Item host
    property string errorText
    property string manualTitle: "用户手册"

    title: manualTitle
    modal: true
    anchors.centerIn: parent
    width: 420
    standardButtons: Dialog.Ok

    Text {
        width: dialog.availableWidth
        text: dialog.errorText
        textFormat: Text.PlainText
        color: AutoTheme.primaryText
        font.family: dialog.host && dialog.host.appFont ? dialog.host.appFont : AutoTheme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.WordWrap
    }
}
