import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/startup"

// The start page over a stand-in controller that records what the page asks
// of it.
Item {
    id: scene
    width: 1288
    height: 720

    Component {
        id: controllerComponent

        QtObject {
            property bool busy: false
            property string errorText: ""
            property var demoProjects: []
            property var recentProjects: []
            property string demoCatalogText: "当前版本没有范例项目。"
            property string recentCatalogText: ""
            property var calls: []

            function record(call) {
                calls = calls.concat([call])
            }
            function clearError() { errorText = ""; record("clearError") }
            function chooseLocalFile() { record("chooseLocalFile") }
            function createNewProject() { record("createNewProject") }
            function openDemoProject(id) { record("openDemoProject:" + id) }
            function openRecentProject(path) { record("openRecentProject:" + path) }
            function removeRecentProject(path) { record("removeRecentProject:" + path) }
            function resetDemoProject(id) { record("resetDemoProject:" + id) }
            function clearInvalidRecentProjects() {
                record("clearInvalidRecentProjects")
                recentProjects = recentProjects.filter(function(row) { return row.available })
            }
        }
    }

    Component {
        id: pageComponent
        AutoStartupPage { anchors.fill: parent }
    }

    function row(path, available, extra) {
        var result = { path: path, title: path, summary: "", available: available, demoCatalogEntry: false,
                       modified: false, demoId: "" }
        for (var key in extra)
            result[key] = extra[key]
        return result
    }

    TestCase {
        name: "AutoStartupPage"
        when: windowShown

        function makePage() {
            var controller = createTemporaryObject(controllerComponent, scene)
            var page = createTemporaryObject(pageComponent, scene, { startupController: controller })
            verify(page)
            return page
        }

        function test_panelSwitchClearsTheError() {
            var page = makePage()
            var controller = page.startupController
            var statusBox = findChild(page, "statusBox")
            controller.errorText = "打开失败"
            verify(statusBox.visible)
            // The error box shortens the panel: let the cards settle first.
            waitForRendering(page)

            mouseClick(findChild(page, "portalCard_projects"))
            compare(page.activePanel, "projects")
            compare(controller.errorText, "")
            verify(!statusBox.visible)

            controller.errorText = "又失败了"
            mouseClick(findChild(page, "startupBackButton"))
            compare(page.activePanel, "home")
            compare(controller.errorText, "")
        }

        // A refusal's cause is shown whole: the box grows, and what does not
        // fit scrolls into view.
        function test_aLongRefusalIsShownWhole() {
            var page = makePage()
            var box = findChild(page, "statusBox")
            var text = findChild(page, "statusText")
            var scroll = findChild(page, "statusScroll")
            var reason = "TROVA 真实项目打开链路未报告成功，已保持在启动页。原因：The network in "
                         + "\"/home/user/projects/junctions of the northern district/cross.trova\" is damaged: "
                         + "Flow 1 (\"West approach\") asks for 1000000000000 vehicles per hour; a flow may ask "
                         + "for at most 100000 (a lane carries about 2000)."
            page.startupController.errorText = reason
            waitForRendering(page)
            compare(text.text, reason)
            verify(!text.truncated)
            verify(text.lineCount > 2)
            verify(box.height >= text.implicitHeight)

            var longer = [reason, reason, reason, reason, reason, reason].join(" ")
            page.startupController.errorText = longer
            waitForRendering(page)
            verify(!text.truncated)
            verify(scroll.contentHeight > scroll.height)
            scroll.contentY = scroll.contentHeight - scroll.height
            verify(scroll.atYEnd)
        }

        function test_overlayCoversThePageWhileBusy() {
            var page = makePage()
            var overlay = findChild(page, "projectOpeningOverlay")
            verify(!overlay.active)
            page.startupController.busy = true
            verify(overlay.active)
            tryCompare(overlay, "opacity", 1)

            mouseClick(findChild(page, "portalCard_demo"))
            compare(page.activePanel, "home")
            page.requestLocalFile()
            compare(page.startupController.calls, [])

            page.activePanel = "create"
            verify(!findChild(page, "startupCreateButton").enabled)
            verify(!findChild(page, "startupBackButton").enabled)
        }

        function test_clearInvalidOnlyWithInvalidRows() {
            var page = makePage()
            var controller = page.startupController
            controller.recentProjects = [row("/a.trova", true), row("/b.trova", false), row("/c.trova", false)]
            page.openPanel("projects")
            var button = findChild(page, "clearInvalidRecentButton")
            verify(button.visible)
            compare(page.invalidRecentProjectCount, 2)
            verify(button.enabled)

            mouseClick(button)
            compare(controller.recentProjects.length, 1)
            verify(!button.enabled)
            controller.busy = true
            controller.recentProjects = [row("/b.trova", false)]
            verify(!button.enabled)
        }

        function test_recentRowsOpenRemoveAndReset() {
            var page = makePage()
            var controller = page.startupController
            controller.recentProjects = [
                row("/own.trova", true),
                row("/gone.trova", false),
                row("/demo.trova", true, { demoCatalogEntry: true }),
                row("/changed.trova", true, { demoCatalogEntry: true, modified: true, demoId: "highway" })
            ]
            page.openPanel("projects")
            var list = findChild(page, "startupRecentList")
            tryCompare(list, "count", 4)
            var cards = [0, 1, 2, 3].map(function(i) { list.currentIndex = i; return list.currentItem })

            compare(cards[0].actionText, "移除")
            compare(cards[1].actionText, "移除")
            verify(cards[1].struck)
            compare(cards[2].actionText, "")
            verify(cards[2].demoTag && !cards[2].modifiedTag)
            compare(cards[3].actionText, "重置")
            verify(cards[3].modifiedTag)

            mouseClick(cards[0], 40, cards[0].height / 2)
            mouseClick(cards[1], 40, cards[1].height / 2)
            mouseClick(findChild(cards[0], "projectCardAction"))
            compare(controller.calls, ["clearError", "openRecentProject:/own.trova", "removeRecentProject:/own.trova"])

            mouseClick(findChild(cards[3], "projectCardAction"))
            var dialog = findChild(page, "startupResetDemoDialog")
            tryCompare(dialog, "opened", true)
            compare(page.pendingResetDemoId, "highway")
            mouseClick(findChild(dialog.contentItem, "startupConfirmResetButton"))
            tryCompare(dialog, "visible", false)
            compare(controller.calls[controller.calls.length - 1], "resetDemoProject:highway")
            compare(page.pendingResetDemoId, "")
        }

        function test_emptyListsShowTheCatalogTexts() {
            var page = makePage()
            page.startupController.recentCatalogText = "尚无真实打开记录，可从本地选择 .trova 项目。"
            page.openPanel("demo")
            compare(findChild(page, "startupDemoList").count, 0)
            page.openPanel("projects")
            mouseClick(findChild(page, "startupLocalFileCard"))
            compare(page.startupController.calls[page.startupController.calls.length - 1], "chooseLocalFile")
        }

        function test_contentScale_data() {
            return [
                { tag: "640 x 480", width: 640, height: 480, scale: 0.56 },
                { tag: "1288 x 720", width: 1288, height: 720, scale: 1.0 }
            ]
        }

        function test_contentScale(data) {
            var page = makePage()
            page.anchors.fill = undefined
            page.width = data.width
            page.height = data.height
            compare(page.contentScale, data.scale)
            compare(findChild(page, "startupContentFrame").width, Math.round(1240 * data.scale))
        }
    }
}
