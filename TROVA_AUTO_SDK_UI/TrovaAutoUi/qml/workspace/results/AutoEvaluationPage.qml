import QtQuick 2.15
import QtQuick.Layouts 1.15

// A page of the evaluation panel: a top-level layout of its holder's width,
// showing what the panel has ordered and formatted of the result.
ColumnLayout {
    // The AutoEvaluationPanel the page belongs to.
    property Item panel

    width: parent ? parent.width : 0
}
