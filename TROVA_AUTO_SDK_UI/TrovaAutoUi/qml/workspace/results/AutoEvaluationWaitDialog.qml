import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// "评价计算": shown while a run's evaluation is being calculated. The user
// cannot close it; it counts the time waited since it appeared.
AutoDialog {
    id: dialog

    property real startedMs: 0
    property real waitedMs: 0

    function waitedText() {
        var seconds = waitedMs / 1000
        var minutes = Math.floor(seconds / 60)
        return "已等待：" + minutes + " 分 " + (seconds - minutes * 60).toFixed(2) + " 秒"
    }

    title: "评价计算"
    modal: true
    resizable: false
    closable: false
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: 320
    standardButtons: Dialog.NoButton
    onOpened: {
        startedMs = Date.now()
        waitedMs = 0
    }

    Timer {
        interval: 10
        repeat: true
        running: dialog.visible
        onTriggered: dialog.waitedMs = Date.now() - dialog.startedMs
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 36
            height: 36
            radius: 18
            color: "transparent"
            border.width: 4
            border.color: AutoTheme.actionBlue

            Rectangle {
                width: 10
                height: 10
                radius: 5
                color: AutoTheme.cyan
                x: parent.width / 2 - width / 2
                y: -3
            }

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 850
                loops: Animation.Infinite
                running: dialog.visible
            }
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "正在计算评价结果"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: AutoTheme.primaryText
        }

        Text {
            objectName: "evaluationWaitedText"
            Layout.alignment: Qt.AlignHCenter
            text: dialog.waitedText()
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.secondaryText
        }
    }
}
