import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/components"
import "qrc:/TrovaAutoUi/qml/theme"
import "qrc:/TrovaAutoUi/qml/workspace/help"

Item {
    id: scene
    width: 800
    height: 600

    readonly property QtObject theme: AutoTheme

    Component {
        id: cardWithField
        AutoObjectCard {
            property alias field: fieldInCard
            accentColor: "#28d17c"
            AutoTextField { id: fieldInCard; width: 200 }
        }
    }

    Component {
        id: plainField
        AutoTextField { width: 200 }
    }

    Component {
        id: deletableCard
        AutoObjectCard { showDeleteAction: true }
    }

    Component {
        id: anchorWithTip
        Item {
            property alias tip: tip
            width: 40
            height: 20
            AutoToolTip {
                id: tip
                text: "一段较长的提示文字，让提示框比它的锚点宽得多"
                boundaryItem: scene
            }
        }
    }

    Component {
        id: cardWithHoverTip
        AutoObjectCard {
            property alias mark: mark
            property alias hoverTip: hoverTip
            Rectangle {
                id: mark
                width: 20
                height: 20
                MouseArea { id: area; anchors.fill: parent; hoverEnabled: true }
                AutoHoverTip {
                    id: hoverTip
                    shown: area.containsMouse
                    text: "一段较长的提示文字，让提示框比它的锚点宽得多"
                    placeBelow: true
                }
            }
        }
    }

    Component {
        id: overlay
        AutoLoadingOverlay {}
    }

    Component {
        id: dialog
        AutoDialog {
            title: "对话框"
            width: 300
            height: 200
            Item { implicitWidth: 100; implicitHeight: 50 }
        }
    }

    Component {
        id: manualError
        AutoManualErrorDialog { errorText: "用户手册文件缺失" }
    }

    Component {
        id: everyControl
        Column {
            AutoActionButton { text: "确定"; primary: true }
            AutoIcon { source: "qrc:/TrovaAutoUi/qml/assets/icons/eye.svg" }
            AutoComboBox { model: ["一", "二"] }
            AutoOptionToggle { text: "选项"; checked: true }
            AutoExpandButton { expanded: false }
        }
    }

    // Tab goes from the field to the switch, then to the button.
    Component {
        id: tabChain
        Column {
            property alias field: chainField
            property alias toggle: chainToggle
            property alias button: chainButton
            AutoTextField { id: chainField; width: 200 }
            AutoOptionToggle { id: chainToggle; text: "强制经过全部途经点"; framed: false }
            AutoActionButton { id: chainButton; text: "新增" }
        }
    }

    Component {
        id: numberFields
        Column {
            property alias before: beforeField
            property alias number: numberField
            property alias text: textField
            AutoTextField { id: beforeField; width: 200 }
            AutoTextField {
                id: numberField
                width: 200
                text: "0.00"
                validator: DoubleValidator { bottom: 0; notation: DoubleValidator.StandardNotation }
            }
            AutoTextField { id: textField; width: 200; text: "Cut-in" }
        }
    }

    TestCase {
        name: "AutoControls"
        when: windowShown

        function test_fieldTakesAccentOfItsCard() {
            var card = createTemporaryObject(cardWithField, scene, { width: 400 })
            verify(card)
            verify(Qt.colorEqual(card.field.focusBorderColor, "#28d17c"))
            verify(Qt.colorEqual(card.field.hoverBorderColor, "#28d17c"))
            card.field.forceActiveFocus()
            verify(Qt.colorEqual(card.field.background.border.color, "#28d17c"))
            compare(card.field.background.border.width, 2)

            var field = createTemporaryObject(plainField, scene)
            verify(Qt.colorEqual(field.focusBorderColor, theme.actionBlue))
            verify(Qt.colorEqual(field.hoverBorderColor, theme.panelBorderSoft))
            compare(field.background.border.width, 1)
        }

        function test_deleteNeedsConfirmationOnlyWhenAsked() {
            var card = createTemporaryObject(deletableCard, scene, { width: 400 })
            var removed = createTemporaryObject(signalSpy, scene, { target: card, signalName: "removeConfirmed" })
            card.triggerDeleteAction()
            compare(removed.count, 1)

            card.requireDeleteConfirmation = true
            card.triggerDeleteAction()
            compare(removed.count, 1)
            verify(card.deleteConfirmation)
            card.triggerDeleteAction()
            compare(removed.count, 2)
            verify(!card.deleteConfirmation)

            card.deleteActionEnabled = false
            card.triggerDeleteAction()
            card.triggerDeleteAction()
            compare(removed.count, 2)
        }

        function test_toolTipKeepsInsideItsBoundary() {
            var anchor = createTemporaryObject(anchorWithTip, scene, { x: scene.width - 50, y: 300 })
            anchor.tip.open()
            tryCompare(anchor.tip, "opened", true)
            var right = anchor.mapToItem(scene, anchor.tip.x + anchor.tip.width, 0).x
            compare(Math.round(right), scene.width - 8)
            compare(anchor.tip.y, -anchor.tip.height - 6)
            verify(anchor.tip.width <= 240)
        }

        // Made when pointed at, below its mark and inside its card (a mark
        // at the card's edge would put it half over what lies beside), and
        // gone when left.
        function test_hoverTipIsMadeOnlyWhileItShows() {
            var card = createTemporaryObject(cardWithHoverTip, scene, { x: 300, y: 100, width: 300 })
            compare(card.hoverTip.item, null)
            mouseMove(card.mark, 10, 10)
            tryVerify(function() { return card.hoverTip.item !== null && card.hoverTip.item.opened })
            var tip = card.hoverTip.item
            compare(tip.text, "一段较长的提示文字，让提示框比它的锚点宽得多")
            compare(tip.y, card.mark.height + 6)
            var left = tip.parent.mapToItem(scene, tip.x, 0).x
            verify(left >= card.x + 8 - 0.5 && left + tip.width <= card.x + card.width - 8 + 0.5, left)
            mouseMove(scene, 5, 5)
            tryCompare(card.hoverTip, "item", null)
        }

        function test_overlayScaleHasAFloor() {
            var item = createTemporaryObject(overlay, scene, { uiScale: 0.5 })
            compare(item.px(100), 72)
            item.uiScale = 2
            compare(item.px(100), 200)
        }

        function test_everyControlLoads() {
            verify(createTemporaryObject(everyControl, scene))
            var dialogWithError = createTemporaryObject(manualError, scene)
            verify(dialogWithError)
            compare(dialogWithError.title, "用户手册")
        }

        function test_dialogStaysInsideItsParent() {
            var box = createTemporaryObject(dialog, scene)
            box.open()
            tryCompare(box, "opened", true)
            var area = box.parent
            box.rememberMinimumSize()
            compare(box.minimumDialogWidth, 300)
            box.clampedMove(area.width * 2, -50)
            compare(box.x, area.width - box.width)
            compare(box.y, 0)
            box.clampedMove(20, 20)
            box.clampedResize(50, 50)
            compare(box.width, 300)
            compare(box.height, 200)
            box.clampedResize(area.width * 2, 260)
            compare(box.width, area.width - box.x)
            compare(box.height, 260)
        }

        // Each Tab stop shows that it has the keys, so that Space acts on
        // a control the user sees.
        function test_tabStopsShowTheirFocus() {
            var chain = createTemporaryObject(tabChain, scene)
            var toggleRing = findChild(chain.toggle, "focusRing")
            var buttonRing = findChild(chain.button, "focusRing")
            verify(toggleRing && buttonRing)
            chain.field.forceActiveFocus()
            verify(!toggleRing.visible && !buttonRing.visible)
            keyClick(Qt.Key_Tab)
            verify(chain.toggle.activeFocus)
            verify(toggleRing.visible && !buttonRing.visible)
            keyClick(Qt.Key_Tab)
            verify(chain.button.activeFocus)
            verify(!toggleRing.visible && buttonRing.visible)
            keyClick(Qt.Key_Backtab)
            verify(toggleRing.visible && !buttonRing.visible)
            // A click gives the keys as well, and shows it.
            mouseClick(chain.button)
            verify(chain.button.activeFocus && buttonRing.visible)
        }

        function test_numberFieldEnteredTakesWhatIsTyped_data() {
            return [
                { tag: "Tab into a number", field: "number", entry: "tab", typed: "3", text: "3" },
                { tag: "Backtab into a number", field: "number", entry: "backtab", typed: "3", text: "3" },
                { tag: "click into a number", field: "number", entry: "click", typed: "3", text: "3" },
                { tag: "Tab into a text", field: "text", entry: "tab", typed: "s", text: "Cut-ins" }
            ]
        }

        // A number field entered by Tab or a click has its value selected:
        // typing replaces it, where it would append to a text.
        function test_numberFieldEnteredTakesWhatIsTyped(data) {
            var fields = createTemporaryObject(numberFields, scene)
            var field = fields[data.field]
            if (data.entry === "tab") {
                (data.field === "number" ? fields.before : fields.number).forceActiveFocus()
                keyClick(Qt.Key_Tab)
            } else if (data.entry === "backtab") {
                fields.text.forceActiveFocus()
                keyClick(Qt.Key_Backtab)
            } else {
                fields.before.forceActiveFocus()
                mouseClick(field, field.width - 12, field.height / 2)
            }
            verify(field.activeFocus)
            tryCompare(field, "selectedText", data.field === "number" ? "0.00" : "")
            keyClick(data.typed)
            compare(field.text, data.text)
        }

        function test_themeFollowsTheBridge() {
            var field = createTemporaryObject(plainField, scene)
            verify(Qt.colorEqual(field.theme.panel, "#0b2135"))
            trovaAutoUiBridge.lightTheme = true
            verify(Qt.colorEqual(field.theme.panel, "#ffffff"))
            verify(Qt.colorEqual(theme.primaryText, "#172b3f"))
            trovaAutoUiBridge.lightTheme = false
            verify(Qt.colorEqual(field.theme.panel, "#0b2135"))
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
