import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// One imported trajectory batch of the scene: its file, objects, points,
// times and check, and its removal. The batch-wide execution mode and the
// objects' locate and edit buttons have no command behind them yet, so they
// are shown disabled.
AutoObjectCard {
    id: card

    // A batch without its objects (objectRows: their number), which are
    // read from the controller a row at a time.
    property var batch: ({})
    property QtObject workspaceController
    property int position: 0
    property bool editEnabled: false
    property bool routeDrawing: false

    readonly property int kind: Number(batch.participantKind || 0)
    readonly property string kindLabel: kind === 1 ? "背景机动车" : kind === 2 ? "背景非机动车" : "背景行人"
    readonly property string fileName: String(batch.sourceFileName || "") || "未命名轨迹"

    signal removeRequested(real batchId)

    function seconds(ms) { return (Number(ms || 0) / 1000).toFixed(3) }

    iconSource: Qt.resolvedUrl("../../assets/icons/" + (kind === 2 ? "bicycle.svg" : kind === 3 ? "pedestrian.svg"
                                                                                                : "vehicle.svg"))
    accentColor: kind === 2 ? AutoTheme.nonmotorRouteOrange : kind === 3 ? AutoTheme.pedestrianRoutePurple
                                                                          : AutoTheme.motorRouteGreen
    titleText: String(batch.batchName || "") || (kindLabel + "外部轨迹组" + (position + 1))
    titleTagText: "轨迹级"
    metaText: "导入轨迹组 · " + fileName + " · " + Number(batch.objectCount || 0) + " 个对象"
    showDeleteAction: editEnabled
    deleteActionEnabled: !routeDrawing
    onRemoveConfirmed: removeRequested(Number(batch.id))

    ColumnLayout {
        width: parent.width
        spacing: 6

        Text {
            text: "执行配置"
            font.family: AutoTheme.fontFamily
            font.bold: true
            color: card.accentColor
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: "轨迹执行方式"
                font.family: AutoTheme.fontFamily
                color: AutoTheme.secondaryText
            }
            AutoComboBox {
                objectName: "batchExecutionMode"
                Layout.fillWidth: true
                enabled: false
                model: ["沿轨迹行驶（允许交通交互改变时序）", "时间戳完全映射（严格按时空位置复现）"]
                currentIndex: Number(card.batch.trajectoryExecutionMode || 0) === 1 ? 1 : 0
            }
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 10
            rowSpacing: 3
            Repeater {
                model: [["对象数量", String(Number(card.batch.objectCount || 0))],
                        ["轨迹点数量", String(Number(card.batch.pointCount || 0))],
                        ["导入文件", card.fileName],
                        ["时间范围", card.seconds(card.batch.firstTimeMs) + " s ~ " + card.seconds(card.batch.lastTimeMs)
                                 + " s"],
                        ["坐标系", card.batch.coordinateSystem === "local" ? "局部 ENU"
                                 : card.batch.coordinateSystem === "map" ? "地图局部坐标"
                                 : (String(card.batch.coordinateSystem || "") || "未知坐标系")],
                        ["导入状态", String(card.batch.preflightText || "") || "预检状态不可用"]]
                delegate: Text {
                    Layout.fillWidth: index % 2 === 1
                    text: modelData[0] + "：" + modelData[1]
                    elide: Text.ElideRight
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: index === 5 && card.batch.preflightPassed === true ? AutoTheme.successGreen
                                                                              : AutoTheme.primaryText
                }
            }
        }
        Text {
            visible: card.batch.pathBacked === true
            text: "对象轨迹"
            font.family: AutoTheme.fontFamily
            font.bold: true
            color: card.accentColor
        }
        // A batch may hold thousands of objects: a window of rows that
        // scrolls, each row made while in view (and none in the background).
        ListView {
            id: objectList

            objectName: "trajectoryObjectList"
            readonly property int rowHeight: 30

            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(0, Math.min(count, 8) * (rowHeight + spacing) - spacing)
            visible: count > 0
            spacing: 4
            cacheBuffer: 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: card.batch.pathBacked === true && card.workspaceController ? Number(card.batch.objectRows || 0) : 0
            delegate: RowLayout {
                readonly property var row: card.workspaceController.externalTrajectoryObject(Number(card.batch.id), index)

                objectName: "trajectoryObject_" + row.objectId
                width: objectList.width
                height: objectList.rowHeight
                Text {
                    Layout.fillWidth: true
                    text: row.objectId + " · " + row.pointCount + " 点 · " + row.name
                    elide: Text.ElideRight
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.primaryText
                }
                AutoActionButton { text: "定位"; enabled: false }
                AutoActionButton { text: "编辑"; enabled: false }
            }
        }
    }
}
