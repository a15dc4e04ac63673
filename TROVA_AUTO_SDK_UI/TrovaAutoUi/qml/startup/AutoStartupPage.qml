import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"
import "../components"

// The start page: the product on the left and a portal panel on the right
// from which the user opens a demo, a recent or local project, or creates a
// new network. Every action goes to the start page's controller and every
// list and text comes from it.
Item {
    id: page

    property string productName: "TROVA DUDA"
    property QtObject startupController
    property QtObject updateController
    property QtObject hostWindow
    property string activePanel: "home"
    property string pendingResetDemoId
    property string pendingResetDemoTitle

    readonly property bool controllerReady: startupController !== null
    readonly property bool busy: controllerReady && startupController.busy
    readonly property var demoProjects: controllerReady ? startupController.demoProjects : []
    readonly property var recentProjects: controllerReady ? startupController.recentProjects : []
    readonly property int invalidRecentProjectCount: {
        var count = 0
        for (var i = 0; i < recentProjects.length; ++i)
            count += recentProjects[i].available ? 0 : 1
        return count
    }
    // The content is laid out for 1240 x 620 and scaled to the window.
    readonly property real contentScale: Math.max(0.56, Math.min(Math.max(1, width - 48) / 1240,
                                                                 Math.max(1, height - AutoTheme.titleBarHeight - 42) / 620))
    readonly property string resetToolTip: "用随程序发布的范例原件覆盖当前文件，丢弃你对这个范例路网做过的所有修改。"

    // Every change of panel clears the error shown.
    function openPanel(name) {
        if (controllerReady)
            startupController.clearError()
        activePanel = name
    }

    function requestLocalFile() {
        if (!controllerReady || busy)
            return
        startupController.chooseLocalFile()
    }

    function requestDemoReset(demoId, demoTitle) {
        pendingResetDemoId = String(demoId)
        pendingResetDemoTitle = String(demoTitle)
        resetDemoDialog.open()
    }

    function dp(value) {
        return Math.round(value * contentScale)
    }

    AutoStartupBackdrop {
        id: backdrop

        anchors.fill: parent
    }

    Connections {
        target: typeof trovaAutoUiBridge !== "undefined" ? trovaAutoUiBridge : null
        ignoreUnknownSignals: true
        function onLightThemeChanged() { backdrop.repaint() }
    }

    AutoWindowTitleBar {
        id: titleBar

        width: parent.width
        productName: page.productName
        hostWindow: page.hostWindow
        updateController: page.updateController
    }

    Item {
        id: contentFrame

        objectName: "startupContentFrame"
        anchors.top: titleBar.bottom
        anchors.topMargin: page.dp(22)
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.dp(1240)
        height: page.dp(620)

        readonly property real panelWidth: Math.max(page.dp(490), Math.min(page.dp(560), width * 0.4))
        readonly property real productWidth: Math.max(page.dp(470),
                                                      Math.min(page.dp(690), width - panelWidth - page.dp(30)))

        Row {
            anchors.fill: parent
            spacing: page.dp(30)

            AutoStartupProduct {
                anchors.verticalCenter: parent.verticalCenter
                width: contentFrame.productWidth
                page: page
            }

            Rectangle {
                id: portalPanel

                objectName: "startupPortalPanel"
                anchors.verticalCenter: parent.verticalCenter
                width: contentFrame.panelWidth
                height: Math.min(page.dp(640), contentFrame.height - page.dp(28))
                radius: 10
                color: AutoTheme.panelGlass
                border.width: 1
                border.color: AutoTheme.panelBorder

                Column {
                    id: panelColumn

                    anchors.fill: parent
                    anchors.margins: page.dp(18)
                    spacing: page.dp(12)

                    Item {
                        id: panelHeader

                        width: parent.width
                        height: page.dp(38)

                        Row {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: page.dp(10)

                            AutoActionButton {
                                objectName: "startupBackButton"
                                anchors.verticalCenter: parent.verticalCenter
                                width: page.dp(34)
                                height: page.dp(30)
                                visible: page.activePanel !== "home"
                                enabled: !page.busy
                                onClicked: page.openPanel("home")

                                AutoIcon {
                                    anchors.centerIn: parent
                                    width: page.dp(18)
                                    height: width
                                    source: "../assets/icons/back.svg"
                                    color: parent.enabled ? AutoTheme.primaryText : AutoTheme.disabledText
                                }
                            }

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: page.activePanel === "home"
                                text: "GET STARTED"
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: page.dp(12)
                                font.bold: true
                                font.letterSpacing: page.dp(1)
                                color: AutoTheme.cyan
                            }

                            Text {
                                objectName: "startupPanelTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: ({ home: "开始使用", demo: "选择范例项目", projects: "打开项目", create: "新建项目" })[page.activePanel]
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: page.dp(18)
                                font.bold: true
                                color: AutoTheme.primaryText
                            }
                        }

                        AutoActionButton {
                            objectName: "clearInvalidRecentButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: page.dp(128)
                            height: page.dp(30)
                            visible: page.activePanel === "projects"
                            enabled: !page.busy && page.invalidRecentProjectCount > 0
                            text: "清空失效记录"
                            font.pixelSize: page.dp(12)
                            onClicked: page.startupController.clearInvalidRecentProjects()
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: AutoTheme.divider
                    }

                    Item {
                        id: panelContent

                        width: parent.width
                        height: panelColumn.height - panelHeader.height - 1 - 2 * panelColumn.spacing
                                - (statusBox.visible ? statusBox.height + panelColumn.spacing : 0)

                        Column {
                            id: homePanel

                            anchors.fill: parent
                            visible: page.activePanel === "home"
                            spacing: page.dp(10)

                            Repeater {
                                model: [
                                    { panel: "demo", tag: "EXAMPLE PROJECTS", title: "范例项目", icon: "demo.svg",
                                      summary: "打开内置范例项目与标准测试用例，快速了解场景配置、仿真运行和测试评价。" },
                                    { panel: "projects", tag: "OPEN PROJECT", title: "打开项目", icon: "projects.svg",
                                      summary: "打开已有自动驾驶仿真测试项目，继续进行场景配置、仿真运行和测试评价。" },
                                    { panel: "create", tag: "NEW PROJECT", title: "新建项目", icon: "create.svg",
                                      summary: "创建空白路网并进入 CORVEX 界面，绘制路网、配置信号灯头。" }
                                ]

                                AutoStartupPortalCard {
                                    objectName: "portalCard_" + modelData.panel
                                    width: homePanel.width
                                    height: Math.max(page.dp(104), (homePanel.height - 2 * homePanel.spacing) / 3)
                                    uiScale: page.contentScale
                                    enabled: !page.busy
                                    icon: "../assets/icons/" + modelData.icon
                                    tag: modelData.tag
                                    title: modelData.title
                                    summary: modelData.summary
                                    onActivated: page.openPanel(modelData.panel)
                                }
                            }
                        }

                        ListView {
                            id: demoList

                            objectName: "startupDemoList"
                            anchors.fill: parent
                            visible: page.activePanel === "demo"
                            clip: true
                            spacing: page.dp(8)
                            model: page.demoProjects
                            boundsBehavior: Flickable.StopAtBounds
                            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                            delegate: AutoStartupProjectCard {
                                readonly property bool resettable: modelData.available && modelData.modified

                                width: demoList.width
                                height: page.dp(88)
                                uiScale: page.contentScale
                                opacity: modelData.available ? 1 : 0.55
                                title: modelData.title
                                path: modelData.path
                                summary: (modelData.openedText ? modelData.openedText : "最近未打开") + " · "
                                         + modelData.fragmentSceneCount + " 个片段场景"
                                available: modelData.available
                                demoTag: modelData.available
                                modifiedTag: modelData.modified === true
                                openable: !page.busy && modelData.available
                                actionText: resettable ? "重置" : ""
                                actionToolTip: page.resetToolTip
                                actionDanger: true
                                actionEnabled: !page.busy
                                actionAreaWidth: resettable ? page.dp(88) : 0
                                onOpenRequested: page.startupController.openDemoProject(modelData.id)
                                onActionRequested: page.requestDemoReset(modelData.id, modelData.title)
                            }

                            Text {
                                anchors.centerIn: parent
                                width: parent.width
                                visible: demoList.count === 0
                                text: page.controllerReady ? page.startupController.demoCatalogText : "范例项目清单未加载。"
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: page.dp(13)
                                color: AutoTheme.mutedText
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                        }

                        Item {
                            id: projectsPanel

                            anchors.fill: parent
                            visible: page.activePanel === "projects"

                            ListView {
                                id: recentList

                                objectName: "startupRecentList"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.bottom: localFileCard.top
                                anchors.bottomMargin: page.dp(10)
                                clip: true
                                spacing: page.dp(8)
                                model: page.recentProjects
                                boundsBehavior: Flickable.StopAtBounds
                                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                                delegate: AutoStartupProjectCard {
                                    readonly property bool demoEntry: modelData.demoCatalogEntry && modelData.available
                                    readonly property bool resettable: demoEntry && modelData.modified

                                    width: recentList.width
                                    height: page.dp(88)
                                    uiScale: page.contentScale
                                    title: modelData.title
                                    path: modelData.path
                                    summary: modelData.summary
                                    available: modelData.available
                                    strikeWhenUnavailable: true
                                    demoTag: demoEntry
                                    modifiedTag: resettable
                                    openable: !page.busy && modelData.available
                                    actionText: resettable ? "重置" : demoEntry ? "" : "移除"
                                    actionToolTip: resettable ? page.resetToolTip
                                                              : "只从“打开项目”列表移除这条记录，不会删除对应的路网文件。"
                                    actionDanger: resettable
                                    actionEnabled: !page.busy
                                    actionAreaWidth: page.dp(88)
                                    onOpenRequested: page.startupController.openRecentProject(modelData.path)
                                    onActionRequested: {
                                        if (resettable)
                                            page.requestDemoReset(modelData.demoId, modelData.title)
                                        else
                                            page.startupController.removeRecentProject(modelData.path)
                                    }
                                }

                                Text {
                                    anchors.centerIn: parent
                                    width: parent.width
                                    visible: recentList.count === 0
                                    text: page.controllerReady ? page.startupController.recentCatalogText
                                                               : "本机项目索引未加载。"
                                    font.family: AutoTheme.fontFamily
                                    font.pixelSize: page.dp(13)
                                    color: AutoTheme.mutedText
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                }
                            }

                            AutoStartupPortalCard {
                                id: localFileCard

                                objectName: "startupLocalFileCard"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                height: page.dp(72)
                                uiScale: page.contentScale
                                enabled: !page.busy
                                icon: "../assets/icons/file.svg"
                                title: "打开本地项目..."
                                summary: "选择已有 .trova 路网文件。"
                                onActivated: page.requestLocalFile()
                            }
                        }

                        Column {
                            id: createPanel

                            anchors.fill: parent
                            visible: page.activePanel === "create"
                            spacing: page.dp(14)

                            Rectangle {
                                width: parent.width
                                height: parent.height - createButtons.height - parent.spacing
                                radius: AutoTheme.panelRadius
                                color: AutoTheme.panelGlassSoft
                                border.width: 1
                                border.color: AutoTheme.panelBorderMuted

                                Column {
                                    anchors.fill: parent
                                    anchors.margins: page.dp(20)
                                    spacing: page.dp(14)

                                    AutoIcon {
                                        width: page.dp(40)
                                        height: width
                                        source: "../assets/icons/create.svg"
                                        color: AutoTheme.cyan
                                    }

                                    Text {
                                        text: "在 CORVEX 中新建路网"
                                        font.family: AutoTheme.fontFamily
                                        font.pixelSize: page.dp(20)
                                        font.bold: true
                                        color: AutoTheme.primaryText
                                    }

                                    Text {
                                        width: parent.width
                                        text: "继续后将进入 CORVEX 路网编辑界面。完成路网绘制和信号灯头配置并保存后，可切换回 TROVA DUDA 继续配置自动驾驶测试场景。"
                                        font.family: AutoTheme.fontFamily
                                        font.pixelSize: page.dp(13)
                                        lineHeight: 1.3
                                        color: AutoTheme.secondaryText
                                        wrapMode: Text.Wrap
                                    }

                                    Rectangle {
                                        width: parent.width
                                        height: stepsText.implicitHeight + page.dp(20)
                                        radius: AutoTheme.smallRadius
                                        color: AutoTheme.semanticBlueSoft
                                        border.width: 1
                                        border.color: AutoTheme.withAlpha(AutoTheme.actionBlue, 0.4)

                                        Text {
                                            id: stepsText

                                            anchors.centerIn: parent
                                            width: parent.width - page.dp(20)
                                            text: "进入 CORVEX  →  绘制并保存路网  →  返回 TROVA DUDA"
                                            font.family: AutoTheme.fontFamily
                                            font.pixelSize: page.dp(13)
                                            font.bold: true
                                            color: AutoTheme.primaryText
                                            horizontalAlignment: Text.AlignHCenter
                                            wrapMode: Text.Wrap
                                        }
                                    }
                                }
                            }

                            Row {
                                id: createButtons

                                anchors.right: parent.right
                                spacing: page.dp(10)

                                AutoActionButton {
                                    width: page.dp(96)
                                    height: page.dp(34)
                                    enabled: !page.busy
                                    text: "返回"
                                    font.pixelSize: page.dp(13)
                                    onClicked: page.openPanel("home")
                                }

                                AutoActionButton {
                                    objectName: "startupCreateButton"
                                    width: page.dp(128)
                                    height: page.dp(34)
                                    primary: true
                                    enabled: page.controllerReady && !page.busy
                                    text: "进入 CORVEX"
                                    font.pixelSize: page.dp(13)
                                    onClicked: {
                                        page.startupController.clearError()
                                        page.startupController.createNewProject()
                                    }
                                }
                            }
                        }
                    }

                    // A refusal's whole cause: the box grows with it and
                    // scrolls what does not fit.
                    Rectangle {
                        id: statusBox

                        objectName: "statusBox"
                        width: parent.width
                        height: Math.max(page.dp(52), Math.min(statusText.implicitHeight + page.dp(20), page.dp(180)))
                        visible: page.controllerReady && page.startupController.errorText !== ""
                        radius: AutoTheme.smallRadius
                        color: AutoTheme.semanticRedSoft
                        border.width: 1
                        border.color: AutoTheme.dangerRed

                        Flickable {
                            id: statusScroll

                            objectName: "statusScroll"
                            anchors.fill: parent
                            anchors.margins: page.dp(10)
                            clip: true
                            contentWidth: width
                            contentHeight: statusText.height
                            boundsBehavior: Flickable.StopAtBounds

                            ScrollBar.vertical: ScrollBar {}

                            Text {
                                id: statusText

                                objectName: "statusText"
                                width: statusScroll.width
                                height: Math.max(implicitHeight, statusScroll.height)
                                text: page.controllerReady ? page.startupController.errorText : ""
                                textFormat: Text.PlainText
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: page.dp(12)
                                color: AutoTheme.dangerRed
                                wrapMode: Text.Wrap
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }
    }

    AutoLazyDialog {
        id: resetDemoDialog

        parentItem: page
        component: Component {
            AutoStartupResetDemoDialog { startPage: page }
        }
    }

    AutoLoadingOverlay {
        id: projectOpeningOverlay

        objectName: "projectOpeningOverlay"
        anchors.fill: parent
        z: 100
        active: page.busy
        message: "正在打开路网"
        uiScale: page.contentScale
    }
}
