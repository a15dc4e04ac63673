import QtQuick 2.15
import "../theme"

// The title bar's update indicator: shown only while an update is being
// downloaded, ready or failed. Automatic updates are not offered, so the
// controller never reports those states and the pill takes no room.
Item {
    id: pill

    property QtObject updateController
    readonly property string updateState: updateController ? updateController.state : "Disabled"
    readonly property string availableVersion: updateController ? updateController.availableVersion : ""
    readonly property bool shown: availableVersion !== ""
                                  && ["Downloading", "Ready", "Failed"].indexOf(updateState) >= 0
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    signal activated()

    visible: shown
    implicitWidth: shown ? label.implicitWidth + 24 : 0
    implicitHeight: 26
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.updateState === "Failed" ? AutoTheme.semanticRedSoft : AutoTheme.semanticBlueSoft
        border.width: 1
        border.color: pill.updateState === "Failed" ? AutoTheme.dangerRed : AutoTheme.actionBlue
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: pill.updateState === "Failed" ? "更新失败"
                                            : pill.updateState === "Ready" ? "新版本 V" + pill.availableVersion
                                                                           : "正在下载 V" + pill.availableVersion
        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        color: AutoTheme.primaryText
    }

    MouseArea {
        anchors.fill: parent
        enabled: pill.shown
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.activated()
    }
}
