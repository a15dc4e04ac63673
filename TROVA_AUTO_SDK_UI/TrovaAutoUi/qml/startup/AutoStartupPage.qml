import QtQuick 2.15
import "../theme"
import "../components"

// The start page: a title bar for the frameless window and the product.
Item {
    id: page

    property string productName: "TROVA DUDA"
    property QtObject startupController
    property QtObject updateController
    property QtObject hostWindow
    readonly property real contentScale: Math.max(0.56, Math.min(Math.max(1, width - 48) / 1240,
                                                                 Math.max(1, height - AutoTheme.titleBarHeight - 42) / 620))

    function dp(value) {
        return Math.round(value * contentScale)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AutoTheme.backgroundWash }
            GradientStop { position: 0.45; color: AutoTheme.background }
            GradientStop { position: 1; color: AutoTheme.backgroundDeep }
        }
    }

    AutoWindowTitleBar {
        id: titleBar

        width: parent.width
        productName: page.productName
        hostWindow: page.hostWindow
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: Math.max(page.dp(24), (parent.width - page.dp(1240)) / 2)
        anchors.right: parent.right
        anchors.rightMargin: anchors.leftMargin
        anchors.top: titleBar.bottom
        anchors.topMargin: page.dp(96)
        spacing: page.dp(14)

        Text {
            text: "  2D AUTONOMOUS DRIVING SIMULATION"
            font.family: AutoTheme.fontFamily
            font.pixelSize: page.dp(13)
            font.bold: true
            color: AutoTheme.cyan
        }

        Text {
            text: "自动驾驶二维仿真软件"
            font.family: AutoTheme.fontFamily
            font.pixelSize: page.dp(AutoTheme.pageTitleFontSize)
            font.bold: true
            color: AutoTheme.primaryText
        }

        Text {
            text: page.productName
            font.family: AutoTheme.fontFamily
            font.pixelSize: page.dp(AutoTheme.pageTitleFontSize)
            font.bold: true
            color: AutoTheme.primaryText
            style: Text.Outline
            styleColor: AutoTheme.withAlpha(AutoTheme.cyan, 0.35)
        }

        Text {
            width: parent.width
            text: "面向自动驾驶仿真测试，提供场景构建、二维背景车流、虚实融合、测试评价的一体化测试平台。"
            font.family: AutoTheme.fontFamily
            font.pixelSize: page.dp(16)
            color: AutoTheme.secondaryText
            elide: Text.ElideRight
        }

        Rectangle {
            width: Math.min(parent.width, page.dp(560))
            height: page.dp(52)
            visible: page.startupController !== null && page.startupController.errorText !== ""
            radius: AutoTheme.smallRadius
            color: AutoTheme.semanticRedSoft
            border.width: 1
            border.color: AutoTheme.dangerRed

            Text {
                anchors.fill: parent
                anchors.margins: page.dp(10)
                text: page.startupController ? page.startupController.errorText : ""
                font.family: AutoTheme.fontFamily
                font.pixelSize: page.dp(13)
                color: AutoTheme.dangerRed
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
