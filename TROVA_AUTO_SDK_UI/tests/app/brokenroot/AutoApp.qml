import QtQuick 2.15

// A root document that cannot load: the type below does not exist.
NoSuchRootItem {
}
