import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../theme"

// A question with two answers. The dialog does not close by itself on an
// answer: whoever asked decides, so that a failed action can keep it open.
// Escape closes it as the first answer would not: nothing happens.
AutoDialog {
    id: dialog

    property string heading
    property string text
    property string cancelText: "取消"
    property string confirmText: "确定"
    property bool confirmDanger: false
    property real preferredWidth: 420

    signal confirmed()
    signal cancelled()

    modal: true
    resizable: false
    anchors.centerIn: parent
    width: Math.min(preferredWidth, parent ? parent.width * 0.9 : preferredWidth)
    standardButtons: Dialog.NoButton

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 14

        Text {
            objectName: "confirmHeading"
            Layout.fillWidth: true
            visible: dialog.heading !== ""
            text: dialog.heading
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: AutoTheme.primaryText
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "confirmText"
            Layout.fillWidth: true
            text: dialog.text
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            lineHeight: 1.3
            color: AutoTheme.secondaryText
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            AutoActionButton {
                objectName: "confirmCancelButton"
                Layout.preferredWidth: Math.max(88, implicitWidth)
                text: dialog.cancelText
                onClicked: dialog.cancelled()
            }

            AutoActionButton {
                objectName: "confirmAcceptButton"
                Layout.preferredWidth: Math.max(88, implicitWidth)
                primary: !dialog.confirmDanger
                danger: dialog.confirmDanger
                text: dialog.confirmText
                onClicked: dialog.confirmed()
            }
        }
    }
}
