"""NetInterface as the module binds it: the argument rules of its methods
(checked on a NetInterface a program made, which holds no network), the
overload choices, the strict enum of createGuidArrow, the virtuals left
unbound and what the host gets from Python overrides."""

import warnings

import pytest
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, assert_net_call

Host = trovaprobe.ProbeHostInterfaces
UnitOfMeasure = trovaauto.UnitOfMeasure
Arrow = trovaauto.Online.GuideArrowType
P = QPointF(1, 2)
UNBOUND = ['updateVehiCollector', 'updateVehiQueueCounter', 'addCustomerItem', 'removeCustomerItem',
           'getIntersectionRelationshipParam', 'setIntersectionRelationshipParam', 'createEvaluateArea',
           'findEvaluateArea', 'getAllEvaluateAreas']
TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'


def twice(keyword):
    return "got multiple values for keyword argument '%s'." % keyword


# (method, positional arguments, keywords, outcome): None for a call the
# binding takes (answered by the network-less defaults).
CALLS = [
    ('setNetAttrs', ('n',), {}, None),
    ('setNetAttrs', ('n',), {'foo': 1}, None),
    ('setNetAttrs', ('n',), {'otherAttrsJson': {'a': 1}, 'unit': UnitOfMeasure.Metric}, None),
    ('setNetAttrs', ('n', 'x'), {'sourceType': 'y'}, twice('sourceType')),
    ('setNetAttrs', ('n', 'x', P, 'u', {}, UnitOfMeasure.Default, 7), {}, TOO_MANY),
    ('setNetAttrs', (), {'name': 'n'}, NOT_ENOUGH),
    ('setNetAttrs', ('n', 'x', 3), {}, WRONG_ARGUMENTS),
    ('createEmptyNetFile', ('/nowhere/a.trova',), {'dbver': 7}, None),
    ('createEmptyNetFile', (), {}, NOT_ENOUGH),
    ('createEmptyNetFile', (), {'filePath': 'p'}, NOT_ENOUGH),
    ('setSceneSize', (1.0,), {}, NOT_ENOUGH),
    ('setSceneSize', (1.0, 2.0, UnitOfMeasure.Metric, 4), {}, TOO_MANY),
    ('sceneWidth', (1, 2), {}, TOO_MANY),
    ('sceneWidth', (1,), {}, WRONG_ARGUMENTS),
    ('buildNetGrid', (), {'unit': UnitOfMeasure.Metric}, None),
    ('buildNetGrid', (10,), {'width': 5}, twice('width')),
    ('buildNetGrid', (10, UnitOfMeasure.Metric, 3), {}, TOO_MANY),
    ('findSectionOn4Cell', (), {}, NOT_ENOUGH),
    ('findSectionOn9Cell', (P, 2), {}, WRONG_ARGUMENTS),
    ('locateOnCrid', (P,), {'cellCount': 3}, None),
    ('locateOnCrid', (P, 3), {'cellCount': 4}, twice('cellCount')),
    ('locateOnSections', (P,), {}, NOT_ENOUGH),
    ('locateOnSections', (P, ()), {}, None),
    ('locateOnSections', (P, [None]), {}, WRONG_ARGUMENTS),
    ('createLink', ([P, QPointF(9, 2)],), {}, NOT_ENOUGH),
    ('createLink', ([P, QPointF(9, 2)], 2, 'a', True, UnitOfMeasure.Default, 1), {}, TOO_MANY),
    ('createLink', ([P, QPointF(9, 2)], 2), {'linkName': 'a', 'bAddToScene': False}, None),
    ('updateLink', (trovaauto._Link(),), {}, None),
    ('moveLinks', ([None], P), {}, WRONG_ARGUMENTS),
    ('createConnector', (1, 2, [0], [0]), {'connName': 'c'}, None),
    ('createGuidArrow', (None, 1.0, 2.0, Arrow.Left), {}, None),
    ('createGuidArrow', (None, 1.0, 2.0, 1), {}, WRONG_ARGUMENTS),
    ('createGuidArrow', (None, 1.0, 2.0, Arrow.Left, 2), {}, WRONG_ARGUMENTS),
    ('createDispatchPoint', (None, 1.0, 'd', True, 5), {}, None),
    ('createDispatchPoint', (None, 1.0), {'laneNumber': 2}, None),
    ('findLaneConnector', (1,), {}, None),
    ('findLaneConnector', (1, 2), {}, None),
    ('findLaneConnector', (1, 2, 3), {}, 'findLaneConnector expected at most 2 arguments, got 3'),
    ('findLaneConnector', ('1',), {}, WRONG_ARGUMENTS),
    ('buildAndApplyPaths', (1, 2), {}, TOO_MANY),
]


@pytest.mark.parametrize('method, args, kwargs, outcome', CALLS)
def test_argument_rules(method, args, kwargs, outcome):
    assert_net_call(trovaauto.NetInterface(), method, args, kwargs, outcome)


def test_a_python_made_interface_holds_no_network():
    net = trovaauto.NetInterface(1, 2)
    assert (net.netFilePath(), net.roadNet(), net.links(), net.linkCount(), net.saveRoadNet()) == ('', None, [], 0,
                                                                                                  False)
    assert net.findSectionOn1Cell(P) == [] and net.buildAndApplyPaths() == {}


def test_the_unbound_virtuals_are_no_methods_and_never_called():
    assert [name for name in UNBOUND if hasattr(trovaauto.NetInterface, name)] == []
    called = []

    class Net(trovaauto.NetInterface):
        def updateVehiCollector(self, collector):
            called.append('updateVehiCollector')
            return True

        def createEvaluateArea(self, *args):
            called.append('createEvaluateArea')
            return self

    net = Net()
    assert Host.updatesVehiCollector(net) is False and Host.createsEvaluateArea(net) is False
    assert called == []


def test_what_the_host_gets_from_a_save_override():
    class Saving(trovaauto.NetInterface):
        def saveRoadNet(self):
            return True

    class Wrong(trovaauto.NetInterface):
        def saveRoadNet(self):
            return 'saved'

    assert Host.saveRoadNet(Saving()) is True and Host.saveRoadNet(trovaauto.NetInterface()) is False
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.saveRoadNet(Wrong()) is False
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function NetInterface.saveRoadNet, expected bool, got str.']
