import QtQuick 2.15
import "../components"
import "../theme"

// The start page's left side: the product's kind, name and summary and its
// three capabilities.
Column {
    id: productColumn

    // The start page, whose scale and product name it follows.
    property Item page

    spacing: page.dp(14)

    Text {
        text: "  2D AUTONOMOUS DRIVING SIMULATION"
        font.family: AutoTheme.fontFamily
        font.pixelSize: page.dp(13)
        font.bold: true
        color: AutoTheme.cyan
    }

    Text {
        objectName: "startupProductTitle"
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
        font.pixelSize: page.dp(15)
        color: AutoTheme.secondaryText
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Row {
        width: parent.width
        spacing: page.dp(10)

        Repeater {
            model: [
                { title: "场景构建", summary: "测试场景、车辆与任务配置", icon: "scene.svg" },
                { title: "二维仿真", summary: "车辆绕行、高拟人化背景车流", icon: "compat.svg" },
                { title: "测试评价", summary: "测试结果归档与自动评估", icon: "evaluation-data.svg" }
            ]

            Rectangle {
                width: (parent.width - 2 * parent.spacing) / 3
                height: page.dp(70)
                radius: AutoTheme.smallRadius
                color: AutoTheme.panelGlassMuted
                border.width: 1
                border.color: AutoTheme.panelBorderMuted

                AutoIcon {
                    id: capabilityIcon

                    anchors.left: parent.left
                    anchors.leftMargin: page.dp(12)
                    anchors.verticalCenter: parent.verticalCenter
                    width: page.dp(26)
                    height: width
                    source: "../assets/icons/" + modelData.icon
                    color: AutoTheme.cyan
                }

                Column {
                    anchors.left: capabilityIcon.right
                    anchors.leftMargin: page.dp(10)
                    anchors.right: parent.right
                    anchors.rightMargin: page.dp(8)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: page.dp(3)

                    Text {
                        text: modelData.title
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: page.dp(14)
                        font.bold: true
                        color: AutoTheme.primaryText
                    }

                    Text {
                        width: parent.width
                        text: modelData.summary
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: page.dp(11)
                        color: AutoTheme.mutedText
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
