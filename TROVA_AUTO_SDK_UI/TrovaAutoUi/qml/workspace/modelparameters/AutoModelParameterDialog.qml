import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// One behaviour model's parameters: the host's values, edited in the
// model's panel and saved whole. The controller checks every value against
// its field's range and sends numbers; a refused save leaves the dialog open
// with the edits and says why in its status line.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property string parameterType: "following"
    property var draftValues: ({})
    property int motorModelIndex: 0
    property real pageWidth: 1200
    property real pageHeight: 800
    readonly property var titles: ({ following: "跟驰模型参数设置", laneChange: "变道模型参数",
                                     pedestrian: "行人模型参数编辑", detour: "绕行模型参数编辑" })
    readonly property var panelSources: ({ following: "AutoFollowingParameterPanel.qml",
                                           laneChange: "AutoLaneChangeParameterPanel.qml",
                                           pedestrian: "AutoPedestrianParameterPanel.qml",
                                           detour: "AutoDetourParameterPanel.qml" })
    // The fields of this model by key: label, range, integer, editable.
    readonly property var fields: {
        var table = {}
        var items = workspaceController ? workspaceController.modelParameterFields(parameterType) : []
        for (var i = 0; i < items.length; ++i)
            table[items[i].key] = items[i]
        return table
    }
    readonly property Item panel: panelLoader.item
    readonly property real panelWidth: panel && panel.preferredContentWidth > 0 ? panel.preferredContentWidth : 368
    readonly property real panelHeight: panel ? (panel.preferredContentHeight > 0 ? panel.preferredContentHeight
                                                                                 : panel.implicitHeight) : 300

    function loadConfiguration(configuration) {
        var values = configuration && configuration.values ? configuration.values : {}
        draftValues = JSON.parse(JSON.stringify(values))
        motorModelIndex = configuration && configuration.motorModelIndex !== undefined
                          ? Number(configuration.motorModelIndex) : 0
        status.clear()
        open()
    }

    function valueText(key) {
        var value = draftValues[key]
        return value === undefined || value === null ? "" : String(value)
    }

    function setValue(key, value) {
        var values = draftValues
        values[key] = value
        if (key === "w99.CC5") {
            var number = Number(value)
            if (String(value).trim() === "")
                values["w99.CC4"] = 0
            else if (isFinite(number))
                values["w99.CC4"] = -number
        }
        draftValues = values
        status.clear()
    }

    // Why the value under the key could not be saved; empty when it could
    // or the key holds none.
    function problemOf(key) {
        if (!workspaceController || !(key in draftValues))
            return ""
        return workspaceController.modelParameterProblem(parameterType, key, draftValues[key])
    }

    // A field's description for the panels: its label and range from the
    // controller's table, editable and integer as the table says.
    function field(key) {
        var item = fields[key]
        return item ? item : { key: key, label: key, minimum: -1e9, maximum: 1e9, editable: true, integer: false }
    }

    function saveConfiguration() {
        if (workspaceController.requestEditCommand("modelParameter.save",
                                                   { modelType: parameterType, values: draftValues,
                                                     motorModelIndex: motorModelIndex })) {
            close()
            return
        }
        status.showFrom(workspaceController)
    }

    title: titles[parameterType] || titles.detour
    modal: true
    anchors.centerIn: parent
    width: Math.min(Math.max(400, panelWidth + leftPadding + rightPadding), pageWidth - 48)
    height: Math.min(Math.max(230, panelHeight + 128), pageHeight - 48)
    standardButtons: Dialog.NoButton

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: panelLoader.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Loader {
                id: panelLoader

                width: parent.width
                source: dialog.panelSources[dialog.parameterType] || dialog.panelSources.detour
                onLoaded: item.dialog = dialog
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            // Why the last save was refused, by the workbench or the host.
            AutoStatusLine {
                id: status

                objectName: "modelParameterStatus"
                Layout.fillWidth: true
            }
            Item { Layout.fillWidth: !status.visible }

            AutoActionButton {
                Layout.preferredWidth: 88
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "modelParameterSaveButton"
                Layout.preferredWidth: 88
                primary: true
                enabled: dialog.workspaceController !== null
                text: "确定"
                onClicked: dialog.saveConfiguration()
            }
        }
    }
}
