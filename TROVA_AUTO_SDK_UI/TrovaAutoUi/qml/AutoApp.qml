import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "theme"
import "components"
import "startup"
import "workspace"

// The root of the workbench's user interface: the start page until a project
// is open, then the workspace page; the window's resize borders; the release
// notes of a new version.
Item {
    id: app
    objectName: "autoApp"

    readonly property int resizeBorderWidth: 6
    readonly property bool windowResizeEnabled: autoShellWindow !== null && autoShellWindow.visibility === AutoStateWords.windowWindowed
    readonly property bool workspaceReady: trovaAutoUiBridge.startupController.startupState === AutoStateWords.workspaceReady
    readonly property QtObject updateController: trovaAutoUiBridge.updateController
    property bool initialGuideBlankProject: false
    property bool workspacePageRequested: false
    // The start page's panel, kept while the page is unloaded.
    property string startupPanel: "home"

    function maybeOpenReleaseNotes() {
        if (!updateController || !updateController.releaseNotesPending || releaseNotesDialog.opened)
            return
        Qt.callLater(function() {
            if (updateController.releaseNotesPending && !releaseNotesDialog.opened)
                releaseNotesDialog.open()
        })
    }

    Component.onCompleted: {
        if (workspaceReady)
            autoShellWindow.showWorkspaceMaximized()
        maybeOpenReleaseNotes()
    }
    onWorkspaceReadyChanged: if (workspaceReady) autoShellWindow.showWorkspaceMaximized()

    Connections {
        target: app.updateController
        function onUpdateChanged() { app.maybeOpenReleaseNotes() }
    }

    Connections {
        target: trovaAutoUiBridge.startupController
        function onNewProjectCreated() { app.initialGuideBlankProject = true }
        function onProjectOpened(projectPath) { app.initialGuideBlankProject = false }
    }

    // The workspace page is built once the start page is on screen, or at
    // once when something needs it before that.
    Loader {
        id: workspaceLoader

        objectName: "autoWorkspacePageLoader"
        anchors.fill: parent
        visible: app.workspaceReady
        active: app.workspaceReady || app.workspacePageRequested || trovaAutoUiBridge.startupSettled

        sourceComponent: AutoWorkspacePage {
            objectName: "autoWorkspacePage"
            productName: trovaAutoUiBridge.productName
            workspaceController: trovaAutoUiBridge.workspaceController
            canvasController: trovaAutoUiBridge.canvasController
            initialGuideBlankProject: app.initialGuideBlankProject
            updateController: app.updateController
            uiBridge: trovaAutoUiBridge
            hostWindow: autoShellWindow
        }
    }

    // The workspace page asks before the window closes, whatever page is
    // shown; a close that comes before it is built builds it to ask.
    Connections {
        target: autoShellWindow
        ignoreUnknownSignals: true
        function onCloseRequested() {
            if (workspaceLoader.item)
                return
            app.workspacePageRequested = true
            workspaceLoader.item.handleCloseRequested()
        }
    }

    // The start page exists only while it is shown: its drawn backdrop and
    // lists would otherwise stay in memory behind an open project.
    Loader {
        objectName: "autoStartupPageLoader"
        anchors.fill: parent
        active: !app.workspaceReady

        sourceComponent: AutoStartupPage {
            objectName: "autoStartupPage"
            productName: trovaAutoUiBridge.productName
            startupController: trovaAutoUiBridge.startupController
            updateController: app.updateController
            hostWindow: autoShellWindow
            activePanel: app.startupPanel
            onActivePanelChanged: app.startupPanel = activePanel
        }
    }

    AutoDialog {
        id: releaseNotesDialog

        anchors.centerIn: parent
        modal: true
        width: Math.max(360, Math.min(680, app.width - 64))
        height: Math.max(360, Math.min(520, app.height - 64))
        title: "TROVA DUDA 已更新"
        onClosed: {
            if (app.updateController && app.updateController.releaseNotesPending)
                app.updateController.acknowledgeReleaseNotes()
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 14

            Text {
                text: "版本 " + (app.updateController ? app.updateController.releaseNotesVersion : "")
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: AutoTheme.cyan
            }

            Text {
                text: "本次更新内容"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 24
                font.bold: true
                color: AutoTheme.primaryText
            }

            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                Column {
                    width: releaseNotesDialog.availableWidth
                    spacing: 12

                    Repeater {
                        model: app.updateController && app.updateController.releaseNotesSummary !== ""
                               ? app.updateController.releaseNotesSummary.split("\n") : []

                        Row {
                            width: parent.width
                            spacing: 10

                            Rectangle {
                                y: 8
                                width: 7
                                height: 7
                                radius: 4
                                color: AutoTheme.actionBlue
                            }

                            Text {
                                width: parent.width - 17
                                text: modelData
                                textFormat: Text.PlainText
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 14
                                lineHeight: 1.35
                                color: AutoTheme.secondaryText
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            AutoActionButton {
                Layout.alignment: Qt.AlignRight
                Layout.preferredWidth: 96
                primary: true
                text: "知道了"
                onClicked: {
                    app.updateController.acknowledgeReleaseNotes()
                    releaseNotesDialog.close()
                }
            }
        }
    }

    Repeater {
        // Four edges, then four corners; `edges` is what startSystemResize
        // takes (top 1, left 2, right 4, bottom 8).
        model: [
            { edges: 2, cursor: Qt.SizeHorCursor, z: 1000 },
            { edges: 4, cursor: Qt.SizeHorCursor, z: 1000 },
            { edges: 1, cursor: Qt.SizeVerCursor, z: 1000 },
            { edges: 8, cursor: Qt.SizeVerCursor, z: 1000 },
            { edges: 3, cursor: Qt.SizeFDiagCursor, z: 1001 },
            { edges: 12, cursor: Qt.SizeFDiagCursor, z: 1001 },
            { edges: 5, cursor: Qt.SizeBDiagCursor, z: 1001 },
            { edges: 10, cursor: Qt.SizeBDiagCursor, z: 1001 }
        ]

        MouseArea {
            readonly property int edges: modelData.edges
            readonly property bool atLeft: (edges & 2) !== 0
            readonly property bool atRight: (edges & 4) !== 0
            readonly property bool atTop: (edges & 1) !== 0
            readonly property bool atBottom: (edges & 8) !== 0
            readonly property int border: app.resizeBorderWidth

            objectName: "resizeArea" + edges
            z: modelData.z
            x: atRight ? app.width - border : atLeft ? 0 : border
            y: atBottom ? app.height - border : atTop ? 0 : border
            width: atLeft || atRight ? border : app.width - 2 * border
            height: atTop || atBottom ? border : app.height - 2 * border
            enabled: app.windowResizeEnabled
            hoverEnabled: true
            cursorShape: modelData.cursor
            onPressed: mouse.accepted = autoShellWindow.startSystemResize(edges)
        }
    }
}
