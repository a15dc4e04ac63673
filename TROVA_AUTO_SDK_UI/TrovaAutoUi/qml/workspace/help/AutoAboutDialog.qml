import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../theme"
import "../../components"

// "关于 TROVA DUDA": the product with its version on the left, the project's
// notice and contact rows on the right.
AutoDialog {
    id: dialog

    property QtObject host
    property QtObject trovaAutoUiBridge

    readonly property string productName: host && host.productName ? host.productName : "TROVA DUDA"
    readonly property string iconRoot: host && host.iconRoot ? host.iconRoot : "qrc:/TrovaAutoUi/qml/assets/icons/"
    readonly property string version: trovaAutoUiBridge ? trovaAutoUiBridge.applicationVersion : ""
    readonly property string fontFamily: host && host.appFont ? host.appFont : AutoTheme.fontFamily
    readonly property real cardHeight: Math.max(270, brandColumn.implicitHeight + 36, detailColumn.implicitHeight + 36)
    // The project's own notice and contacts. The project has no public
    // homepage, so no address is shown rather than an invented one.
    readonly property string noticeText: "本软件由 TROVA DUDA 项目组开发，按随附的许可条款使用。"
    readonly property var contactRows: [
        { label: "项目", value: "TROVA DUDA 自动驾驶二维仿真软件" },
        { label: "反馈", value: "请在项目的问题跟踪中提交反馈。" }
    ]

    title: "关于 TROVA DUDA"
    modal: true
    resizable: false
    anchors.centerIn: parent
    standardButtons: Dialog.NoButton
    onAboutToShow: {
        width = parent ? Math.min(470, Math.max(360, parent.width - 48)) : 470
        height = Qt.binding(function() { return implicitHeight })
    }

    TextMetrics {
        id: nameMetrics
        font.family: dialog.fontFamily
        font.pixelSize: 23
        font.bold: true
        text: dialog.productName
    }

    TextMetrics {
        id: descriptionMetrics
        font.family: dialog.fontFamily
        font.pixelSize: 12
        text: "自动驾驶二维仿真软件"
    }

    Row {
        width: dialog.availableWidth
        spacing: 14

        Rectangle {
            id: brandCard

            width: Math.max(180, nameMetrics.advanceWidth + 32, descriptionMetrics.advanceWidth + 32)
            height: dialog.cardHeight
            radius: AutoTheme.panelRadius
            clip: true
            gradient: Gradient {
                GradientStop { position: 0; color: AutoTheme.panelRaised }
                GradientStop { position: 1; color: AutoTheme.panelDeep }
            }
            border.width: 1
            border.color: AutoTheme.panelBorderMuted

            Rectangle {
                width: 4
                height: parent.height
                color: AutoTheme.cyan
            }

            Column {
                id: brandColumn

                anchors.centerIn: parent
                spacing: 9

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 100
                    height: 100
                    radius: 20
                    color: AutoTheme.panel
                    border.width: 1
                    border.color: AutoTheme.panelBorderSoft

                    Image {
                        anchors.fill: parent
                        anchors.margins: 6
                        source: dialog.iconRoot + "trova_auto.png"
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                    }
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: dialog.productName
                    font.family: dialog.fontFamily
                    font.pixelSize: 23
                    font.bold: true
                    color: AutoTheme.primaryText
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "自动驾驶二维仿真软件"
                    font.family: dialog.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.secondaryText
                }

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: versionText.implicitWidth + 24
                    height: 26
                    radius: height / 2
                    color: AutoTheme.semanticBlueSoft
                    border.width: 1
                    border.color: AutoTheme.withAlpha(AutoTheme.actionBlue, 0.5)

                    Text {
                        id: versionText

                        objectName: "aboutVersion"
                        anchors.centerIn: parent
                        text: "版本 V" + dialog.version
                        font.family: dialog.fontFamily
                        font.pixelSize: 12
                        color: AutoTheme.primaryText
                    }
                }
            }
        }

        Rectangle {
            width: parent.width - brandCard.width - parent.spacing
            height: dialog.cardHeight
            radius: AutoTheme.panelRadius
            color: AutoTheme.panelGlassSoft
            border.width: 1
            border.color: AutoTheme.panelBorderMuted

            Column {
                id: detailColumn

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 18
                spacing: 10

                Text {
                    text: "版权与联系"
                    font.family: dialog.fontFamily
                    font.pixelSize: 17
                    font.bold: true
                    color: AutoTheme.primaryText
                }

                Text {
                    width: parent.width
                    text: dialog.noticeText
                    font.family: dialog.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.secondaryText
                    wrapMode: Text.Wrap
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: AutoTheme.divider
                }

                Repeater {
                    model: dialog.contactRows

                    Column {
                        width: parent.width
                        spacing: 2

                        Text {
                            text: modelData.label
                            font.family: dialog.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.mutedText
                        }

                        Text {
                            width: parent.width
                            text: modelData.value
                            textFormat: Text.PlainText
                            font.family: dialog.fontFamily
                            font.pixelSize: 12
                            color: AutoTheme.primaryText
                            wrapMode: Text.WrapAnywhere
                        }
                    }
                }
            }
        }
    }
}
