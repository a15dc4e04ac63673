import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../theme"

// A card of the evaluation panel's pages: a padded column on a panel.
Rectangle {
    default property alias content: cardColumn.data

    // Cards side by side share the row evenly, whatever their texts.
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: cardColumn.implicitHeight + 24
    radius: AutoTheme.panelRadius
    color: AutoTheme.panelAlt
    border.color: AutoTheme.panelBorderMuted

    ColumnLayout {
        id: cardColumn

        anchors.fill: parent
        anchors.margins: 12
        spacing: 6
    }
}
