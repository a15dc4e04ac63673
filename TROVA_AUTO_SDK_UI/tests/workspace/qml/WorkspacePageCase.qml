import QtQuick 2.15
import QtTest 1.15

// A test case over the workspace page with the real controllers over the
// scriptable host window, and what its tests share.
TestCase {
    property QtObject workbench

    function controller() {
        return workbench.bridge.workspaceController
    }

    // The item, once laid out where it will be clicked: the window lays
    // items out once per frame, and a frame already being drawn when the
    // test changed something (waitForRendering() sees it) comes first.
    function item(page, name) {
        var found = findChild(page, name)
        verify(found, name)
        if (typeof found.mapToItem === "function")
            tryVerify(function() { return laidOut(found) }, 5000, name + " laid out")
        return found
    }

    function laidOut(target) {
        for (var node = target; node; node = node.parent) {
            if (isPolishScheduled(node))
                return false
        }
        return true
    }

    function sent(key) {
        return workbench.commands().filter(function(command) { return command.key === key })
    }
}
