import QtQuick 2.15

// A dialog or tool window made the first time it is wanted, as a child of
// `parentItem`, so that a page does not build every dialog it may show
// when it opens. Its bindings and handlers are in `component`, which sees
// the document that declares it.
QtObject {
    id: lazy

    property Component component
    // The properties it is made with, for one component made several ways.
    property var initialProperties: ({})
    // Null for a window: one made as an item's child is made transient for
    // the item's window, over its own transientParent. It is then this
    // object's child.
    property Item parentItem
    // While true the dialog is made at once: for a dialog that a binding
    // shows.
    property bool needed: false
    // The dialog once made, else null.
    property QtObject dialog: null
    readonly property bool visible: dialog !== null && dialog.visible

    function create() {
        if (dialog === null)
            dialog = component.createObject(parentItem || lazy, initialProperties)
        return dialog
    }

    function open() {
        create().open()
    }

    function close() {
        if (dialog !== null)
            dialog.close()
    }

    onNeededChanged: if (needed) create()
    Component.onCompleted: if (needed) create()
}
