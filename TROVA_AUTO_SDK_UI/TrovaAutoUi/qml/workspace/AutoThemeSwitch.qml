import QtQuick 2.15
import "../components"
import "../theme"

// The title bar's switch between the dark and the light theme.
Rectangle {
    id: themeSwitch

    property QtObject uiBridge

    objectName: "themeSwitch"
    width: 74
    height: 30
    radius: AutoTheme.smallRadius
    color: themeArea.containsMouse ? AutoTheme.hoverBlue : AutoTheme.panelGlassMuted
    border.width: 1
    border.color: AutoTheme.panelBorderSoft

    Text {
        anchors.centerIn: parent
        text: AutoTheme.lightMode ? "☾ 深色" : "☀ 浅色"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.primaryText
    }

    MouseArea {
        id: themeArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (themeSwitch.uiBridge) themeSwitch.uiBridge.lightTheme = !themeSwitch.uiBridge.lightTheme
    }

    AutoToolTip {
        visible: themeArea.containsMouse
        placeBelow: true
        text: AutoTheme.lightMode ? "切换为深色主题" : "切换为浅色主题"
    }
}
