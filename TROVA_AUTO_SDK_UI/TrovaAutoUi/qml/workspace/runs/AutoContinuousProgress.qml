import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../theme"

// Where the run of a continuous scene stands: its loop and state, the
// fragment it runs (or the passage to the next one) and its error.
Rectangle {
    id: bar

    property var runtime: ({})

    readonly property string stateText: ({ transitioning: "切换过渡中", running: "运行中", switching: "场景切换中",
                                           completed: "已完成", stopped: "已停止", error: "运行失败" })[runtime.state]
                                        || "待开始"
    readonly property string errorText: runtime.error ? String(runtime.error) : ""

    function fragmentText() {
        var count = runtime.segmentCount
        var current = (runtime.fragmentSceneName || "未命名") + "（" + runtime.segmentPosition + "/" + count + "）"
        if (runtime.state === "transitioning" && Number(runtime.nextSegmentPosition) > 0)
            return "片段切换：" + current + " → " + (runtime.nextFragmentSceneName || "未命名") + "（"
                   + runtime.nextSegmentPosition + "/" + count + "）"
        return "当前片段：" + current
    }

    implicitHeight: column.implicitHeight + 16
    radius: AutoTheme.smallRadius
    color: AutoTheme.panelGlassMuted
    border.width: 1
    border.color: errorText !== "" ? AutoTheme.dangerRed : AutoTheme.panelBorderSoft

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        Text {
            objectName: "continuousProgressTitle"
            Layout.fillWidth: true
            text: (bar.runtime.sceneName || "连续场景") + " · 第 " + bar.runtime.loopIndex + " 轮" + " · "
                  + bar.stateText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: AutoTheme.primaryText
            elide: Text.ElideRight
        }

        Text {
            objectName: "continuousProgressFragment"
            Layout.fillWidth: true
            text: bar.fragmentText()
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.secondaryText
            elide: Text.ElideRight
        }

        Text {
            Layout.fillWidth: true
            visible: bar.errorText !== ""
            text: bar.errorText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.dangerRed
            wrapMode: Text.Wrap
        }
    }
}
