import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// "模型参数": which model's parameters to edit. The page opens that model's
// dialog once this one has closed with a choice.
AutoDialog {
    id: selector

    property string pendingModelType: ""
    property real pageWidth: 1200
    property real pageHeight: 800
    readonly property var models: [
        { type: "following", label: "跟驰模型", description: "机动车与非机动车跟驰行为" },
        { type: "laneChange", label: "变道模型", description: "自由、强制变道及间隙参数" },
        { type: "pedestrian", label: "行人模型", description: "行人速度、目标和避让参数" },
        { type: "detour", label: "绕行模型", description: "车辆二维绕行与冲突范围参数" }
    ]

    signal modelChosen(string modelType)

    title: "模型参数"
    modal: true
    anchors.centerIn: parent
    width: Math.min(340, pageWidth - 48)
    height: Math.min(332, pageHeight - 48)
    standardButtons: Dialog.NoButton
    resizable: false

    onAboutToShow: pendingModelType = ""
    onClosed: {
        if (pendingModelType !== "")
            modelChosen(pendingModelType)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Repeater {
            model: selector.models

            AutoActionButton {
                objectName: "modelChoice_" + modelData.type
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                text: modelData.label + "  ·  " + modelData.description
                onClicked: {
                    selector.pendingModelType = modelData.type
                    selector.close()
                }
            }
        }

        Item { Layout.fillHeight: true }

        AutoActionButton {
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: 88
            text: "关闭"
            onClicked: selector.close()
        }
    }
}
