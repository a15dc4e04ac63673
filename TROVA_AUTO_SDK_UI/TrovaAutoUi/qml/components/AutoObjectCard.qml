import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

// The card that lists one scene object: a header with its icon, title and
// actions, and a foldable body with its fields.
Rectangle {
    id: card

    property url iconSource
    property string titleText
    property string titleTagText
    property string titleTagToolTipText
    property string metaText
    property color accentColor: AutoTheme.actionBlue
    readonly property color fieldAccentColor: accentColor
    property bool collapsible: true
    property bool expanded: true
    readonly property bool bodyShown: !collapsible || expanded
    property bool titleEditable: false
    property bool objectVisible: true
    property bool showVisibilityAction: false
    property bool showLocateAction: false
    property bool locateActionEnabled: objectVisible
    property bool visibilityIconOnly: false
    property bool visibilityActionEnabled: true
    property string visibleStateText: "已显示"
    property string hiddenStateText: "已隐藏"
    property url visibleIconSource: Qt.resolvedUrl("../assets/icons/eye.svg")
    property url hiddenIconSource: Qt.resolvedUrl("../assets/icons/eye-off.svg")
    property url deleteIconSource: Qt.resolvedUrl("../assets/icons/trash.svg")
    property bool showDeleteAction: false
    property bool deleteActionEnabled: true
    property bool requireDeleteConfirmation: false
    property bool deleteConfirmation: false
    property bool selected: false
    default property alias bodyData: body.data
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    signal titleCommitted(string title)
    signal visibilityToggled()
    signal locateRequested()
    signal removeConfirmed()

    function triggerDeleteAction() {
        if (!showDeleteAction || !deleteActionEnabled)
            return
        if (!requireDeleteConfirmation) {
            removeConfirmed()
            return
        }
        if (!deleteConfirmation) {
            deleteConfirmation = true
            return
        }
        deleteConfirmation = false
        removeConfirmed()
    }

    width: parent ? parent.width : implicitWidth
    height: header.height + (bodyShown && body.children.length > 0 ? body.height + 18 : 0)
    radius: AutoTheme.panelRadius
    clip: true
    color: bodyShown ? AutoTheme.panelDeep : AutoTheme.panelGlassMuted
    border.width: selected ? 2 : 1
    border.color: selected || bodyShown ? accentColor : AutoTheme.panelBorderMuted

    Row {
        id: header

        x: 12
        width: card.width - 24
        height: 48
        spacing: 8

        AutoExpandButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: card.collapsible
            accentColor: card.accentColor
            expanded: card.expanded
            onClicked: card.expanded = !card.expanded
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 8
            color: AutoTheme.withAlpha(card.accentColor, 0.14)
            border.width: 1
            border.color: AutoTheme.withAlpha(card.accentColor, 0.42)

            AutoIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: card.iconSource
                color: card.accentColor
            }
        }

        Rectangle {
            id: titleTag

            anchors.verticalCenter: parent.verticalCenter
            visible: card.titleTagText !== ""
            width: tagLabel.implicitWidth + 12
            height: 20
            radius: 6
            color: AutoTheme.withAlpha(card.accentColor, 0.12)
            border.width: 1
            border.color: AutoTheme.withAlpha(card.accentColor, 0.48)

            Text {
                id: tagLabel
                anchors.centerIn: parent
                text: card.titleTagText
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 10
                font.bold: true
                color: card.accentColor
            }

            HoverHandler {
                id: tagHover
            }

            AutoHoverTip {
                shown: tagHover.hovered && card.titleTagToolTipText !== ""
                text: card.titleTagToolTipText
                preferredWidth: 320
                placeBelow: true
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(40, header.width - (card.collapsible ? 80 : 40)
                                - (titleTag.visible ? titleTag.width + 8 : 0)
                                - (card.showVisibilityAction ? (card.visibilityIconOnly ? 40 : 76) : 0)
                                - (card.showLocateAction ? 48 : 0)
                                - (card.showDeleteAction ? 40 : 0))

            TextField {
                id: titleField

                width: parent.width
                visible: card.titleEditable
                text: card.titleText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: AutoTheme.primaryText
                selectByMouse: true
                padding: 2
                background: Item {}
                onEditingFinished: {
                    var title = text.trim()
                    if (title === "")
                        text = card.titleText
                    else if (title !== card.titleText)
                        card.titleCommitted(title)
                }
            }

            Text {
                width: parent.width
                visible: !card.titleEditable
                text: card.titleText
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: AutoTheme.primaryText
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                visible: card.metaText !== ""
                text: card.metaText
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 10
                color: AutoTheme.mutedText
                elide: Text.ElideRight
            }
        }

        AutoActionButton {
            anchors.verticalCenter: parent.verticalCenter
            visible: card.showLocateAction
            enabled: card.locateActionEnabled
            width: 40
            height: 32
            text: "定位"
            onClicked: card.locateRequested()

            AutoHoverTip {
                shown: parent.hovered
                text: "在画布中定位"
            }
        }

        Rectangle {
            id: visibilityButton

            anchors.verticalCenter: parent.verticalCenter
            visible: card.showVisibilityAction
            width: card.visibilityIconOnly ? 32 : 68
            height: 32
            radius: AutoTheme.smallRadius
            opacity: card.visibilityActionEnabled ? 1 : AutoTheme.disabledOpacity
            color: card.objectVisible ? AutoTheme.semanticGreenSoft : AutoTheme.panelGlassMuted
            readonly property color tint: card.objectVisible ? AutoTheme.successGreen : AutoTheme.secondaryText

            Row {
                anchors.centerIn: parent
                spacing: 4

                AutoIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: card.objectVisible ? card.visibleIconSource : card.hiddenIconSource
                    color: visibilityButton.tint
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.visibilityIconOnly
                    text: card.objectVisible ? card.visibleStateText : card.hiddenStateText
                    textFormat: Text.PlainText
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 11
                    color: visibilityButton.tint
                }
            }

            MouseArea {
                id: visibilityArea
                anchors.fill: parent
                enabled: card.visibilityActionEnabled
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: card.visibilityToggled()
            }

            AutoHoverTip {
                shown: card.visibilityIconOnly && visibilityArea.containsMouse
                text: card.objectVisible ? "隐藏路径" : "显示路径"
            }
        }

        Rectangle {
            id: deleteButton

            anchors.verticalCenter: parent.verticalCenter
            visible: card.showDeleteAction
            width: 32
            height: 32
            radius: AutoTheme.smallRadius
            opacity: card.deleteActionEnabled ? 1 : AutoTheme.disabledOpacity
            color: card.deleteConfirmation || deleteArea.containsMouse ? AutoTheme.semanticRedSoft : "transparent"

            AutoIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                source: card.deleteIconSource
                color: AutoTheme.dangerRed
            }

            MouseArea {
                id: deleteArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: card.deleteActionEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: card.triggerDeleteAction()
            }

            AutoHoverTip {
                shown: deleteArea.containsMouse
                text: !card.deleteActionEnabled ? "正在绘制路径，完成或取消后可删除"
                                                : card.deleteConfirmation ? "再次点击确认删除" : "删除"
            }
        }
    }

    Column {
        id: body

        x: 14
        y: header.height + 6
        width: card.width - 28
        spacing: 9
        visible: card.bodyShown
    }
}
