import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/cards/AutoTriggerCards.js" as TriggerCards

// The trigger cards' functions over a controller stand-in: the triggers
// listed, their titles, the ego routes offered, and the payload a card
// saves.
TestCase {
    name: "TriggerCards"

    QtObject {
        id: controller

        property bool sceneDraftActive: true
        property var sceneDraftData: ({
            egos: [{ routingId: 11, name: "主车路径1" }, { routingId: 0, name: "无路径" }, { routingId: 12, name: "" }],
            participants: [{ routingId: 21, name: "背景机动车路径1", routingName: "背景机动车路径1", scriptType: 4,
                             triggerName: "背景机动车路径1的触发器", executiveRoutingId: 12 },
                           { routingId: 22, name: "r", scriptType: 0 },
                           { routingId: 23, name: "r2", scriptType: 4, triggerName: "急停", executiveRoutingId: 99 }]
        })
        property string selectedSceneId: "scene:1"
        readonly property var sceneDraftOutline: sceneDraftData
        property var fragmentSceneItems: [{ id: "scene:1", participants: [{ routingId: 5, scriptType: 4 }], egos: [] }]
        // The saved scene's entry with its triggers, as the controller gives it.
        function savedSceneOutline() {
            var scene = fragmentSceneItems.filter(function(s) {
                return s.id === selectedSceneId || "scene:" + s.rawId === selectedSceneId
            })[0]
            if (!scene)
                return {}
            return Object.assign({}, scene, { participants: (scene.participants || []).filter(function(p) {
                return Number(p.scriptType) === 4
            }) })
        }
        property var sent: []

        function requestEditCommand(key, payload) {
            sent = sent.concat([{ key: key, payload: payload }])
            return true
        }
    }

    function test_listsAndTitles() {
        var triggers = TriggerCards.sceneTriggerParticipants(controller)
        compare(triggers.length, 2)
        compare(TriggerCards.triggerCardName(triggers[0], 0), "触发器1")
        compare(TriggerCards.triggerCardName(triggers[1], 1), "急停")
        compare(TriggerCards.triggerCardName({ name: "r", triggerName: "r触发器" }, 4), "触发器5")
        controller.sceneDraftActive = false
        compare(TriggerCards.sceneTriggerParticipants(controller).length, 1)
        controller.sceneDraftActive = true
    }

    // A trigger whose ego route is gone shows none rather than another one.
    function test_egoChoices() {
        var options = TriggerCards.triggerEgoRoutingOptions(controller)
        compare(options, [{ label: "主车路径1", value: 11 }, { label: "未命名主车路径", value: 12 }])
        var triggers = TriggerCards.sceneTriggerParticipants(controller)
        compare(TriggerCards.triggerExecutiveRoutingId(triggers[0], options), 12)
        compare(TriggerCards.triggerExecutiveRoutingId(triggers[1], options), 0)
    }

    function test_ttcRounding_data() {
        return [{ tag: "0.125", value: 0.125, sent: 0.13 }, { tag: "-0.125", value: -0.125, sent: -0.12 },
                { tag: "-0.5", value: -0.5, sent: -0.5 }, { tag: "1.994", value: 1.994, sent: 1.99 },
                { tag: "text", value: "2.5", sent: 2.5 }]
    }

    function test_ttcRounding(data) {
        controller.sent = []
        var item = TriggerCards.sceneTriggerParticipants(controller)[0]
        verify(TriggerCards.saveTriggerCard(controller, item, 22, 11, 4, 9, 9, data.value, 9, true, " 新名 "))
        compare(controller.sent.length, 1)
        compare(controller.sent[0].key, "trigger.save")
        compare(controller.sent[0].payload, { sourceRoutingId: 21, routingId: 22, executiveRoutingId: 11,
                                              scriptType: 4, desiredParamValue: data.sent, triggerType: 0,
                                              detailTriggerType: 101, triggerValue: 0, protectThirdParties: true,
                                              silent: true, triggerName: "新名" })
    }

    function test_payloadWithoutNameOrProtection() {
        var payload = TriggerCards.triggerCardPayload({ routingId: 7 }, 7, 11, 3, 1, true, "")
        verify(!payload.hasOwnProperty("triggerName"))
        compare(payload.protectThirdParties, false)
    }
}
