"""The road-network types as Python sees them: the signatures and methods
they register, their bases, construction, the pure-virtual refusals of
Python-made objects and the help texts."""

import pydoc

import pytest
from PySide2.QtCore import QLineF, QPointF
from PySide2.QtGui import QPolygonF

import trovaauto
from conftest import own_methods, raises_with, registered_signatures
from network_signatures import ABSTRACT, METHODS, method_names, methods, signatures

TYPES = sorted(METHODS)
BASES = {'ILink': 'ISection', 'IConnector': 'ISection', 'ILane': 'ILaneObject', 'ILaneConnector': 'ILaneObject'}


@pytest.mark.parametrize('name', TYPES)
def test_every_type_registers_its_signatures(name):
    assert registered_signatures(name) == signatures(name)


@pytest.mark.parametrize('name', TYPES)
def test_the_method_table_holds_the_classes_own_methods(name):
    cls = getattr(trovaauto, name)
    assert own_methods(cls) == method_names(name)
    base = BASES.get(name)
    assert cls.__bases__[0].__name__ == (base or 'Object')


def test_what_a_derived_type_does_not_declare_again_comes_from_its_base():
    assert trovaauto.ILink.isLink is trovaauto.ISection.isLink
    assert trovaauto.IConnector.castToLink is trovaauto.ISection.castToLink
    assert trovaauto.ILane.isLane is trovaauto.ILaneObject.isLane
    assert trovaauto.ILaneConnector.castToLane is trovaauto.ILaneObject.castToLane


@pytest.mark.parametrize('name', ABSTRACT)
def test_an_abstract_type_is_made_only_through_a_subclass(name):
    cls = getattr(trovaauto, name)
    raises_with(NotImplementedError, "'{}' represents a C++ abstract class and cannot be instantiated".format(name),
                cls)
    made = type('Py' + name, (cls,), {})(1, 'two', three=3)
    assert isinstance(made, cls)


# A value for each required parameter, by the type its signature names.
ARGUMENT_VALUES = {
    'long': 1, 'int': 1, 'qreal': 1.0, 'bool': True, 'QString': 'x', 'QJsonObject': {},
    'PySide2.QtCore.QPointF': QPointF(), 'QList[QJsonObject]': [], 'QList[QString]': [],
    'trovaauto._LaneLimitChange': trovaauto._LaneLimitChange(), 'trovaauto.ISection': None,
    'trovaauto.Online.DynaReduceSpeedIntervalParam': trovaauto.Online.DynaReduceSpeedIntervalParam(),
    'trovaauto.Online.DynaReduceSpeedVehiTypeParam': trovaauto.Online.DynaReduceSpeedVehiTypeParam(),
}


def required_arguments(text):
    parameters = text.split('(', 1)[1].rsplit(')', 1)[0].split(',')[1:]
    return [ARGUMENT_VALUES[parameter.split(':', 1)[1]] for parameter in parameters if '=' not in parameter]


def pure_virtual_calls():
    for name in ABSTRACT:
        for text in methods(name):
            yield pytest.param(name, text.split('(')[0], text, id='{}.{}'.format(name, text.split('(')[0]))


@pytest.mark.parametrize('name, method, text', pure_virtual_calls())
def test_a_python_made_object_reaches_no_host_code_for_a_pure_virtual(name, method, text):
    made = type('Py' + name, (getattr(trovaauto, name),), {})()
    raises_with(NotImplementedError, "pure virtual method '{}.{}()' not implemented.".format(name, method),
                getattr(made, method), *required_arguments(text))


def test_inherited_methods_name_the_class_that_declares_them():
    connector = type('PyConnector', (trovaauto.IConnector,), {})()
    raises_with(NotImplementedError, "pure virtual method 'ISection.isLink()' not implemented.", connector.isLink)
    raises_with(NotImplementedError, "pure virtual method 'IConnector.length()' not implemented.", connector.length)
    lane_connector = type('PyLaneConnector', (trovaauto.ILaneConnector,), {})()
    raises_with(NotImplementedError, "pure virtual method 'ILaneObject.isLane()' not implemented.",
                lane_connector.isLane)


def test_a_subclass_reaches_its_own_methods_and_super_reaches_none():
    class Lane(trovaauto.ILaneObject):
        def length(self, unit=trovaauto.Default):
            return super().length(unit)

    raises_with(NotImplementedError, "pure virtual method 'ILaneObject.length()' not implemented.", Lane().length)


@pytest.mark.parametrize('name, results', [
    ('IRouting', {'id': 0, 'deciPointId': 0, 'calcuLength': 0.0, 'currRatio': 0.0, 'getLinks': []}),
    ('IRoadNet', {'id': 0, 'netName': '', 'url': '', 'type': '', 'bkgUrl': '', 'explain': '', 'otherAttrs': {},
                  'centerPoint': QPointF()}),
    ('IBusLine', {'id': 0, 'name': '', 'length': 0.0, 'dispatchFreq': 0, 'dispatchStartTime': 0,
                  'dispatchEndTime': 0, 'desirSpeed': 0.0, 'passCountAtStartTime': 0, 'links': [], 'stations': [],
                  'stationLines': [], 'setName': None}),
    ('IBusStation', {'id': 0, 'name': '', 'laneNumber': 0, 'distance': 0.0, 'x': 0.0, 'y': 0.0, 'length': 0.0,
                     'stationType': 0, 'link': None, 'lane': None, 'polygon': QPolygonF(), 'directionLine': QLineF()}),
    ('IBusStationLine', {'id': 0, 'stationId': 0, 'lineId': 0, 'busParkingTime': 0, 'getOutPercent': 0.0,
                         'getOnTimePerPerson': 0.0, 'getOutTimePerPerson': 0.0, 'setBusParkingTime': None}),
    ('IDecisionPoint', {'id': 0, 'name': '', 'link': None, 'distance': 0.0, 'routings': [], 'routingFLowRatios': [],
                        'randomRatio': 0.0, 'setDynaModified': None, 'polygon': QPolygonF()}),
    ('IDispatchPoint', {'id': 0, 'name': '', 'road': None, 'link': None, 'connector': None, 'laneConnector': None,
                        'addDispatchInterval': 0, 'updateDispatchInterval': False, 'dispatchIntervals': [],
                        'addDispatchTime': 0, 'updateDispatchTime': False, 'removeDispatchTime': False,
                        'dispatchTimes': [], 'dispatchMode': 0, 'lIVehiclesDispatched': [], 'tag': '',
                        'polygon': QPolygonF()}),
    ('IGuidArrow', {'id': 0, 'lane': None, 'length': 0.0, 'distToTerminal': 0.0,
                    'arrowType': trovaauto.Online.GuideArrowType.Straight, 'polygon': QPolygonF()}),
])
def test_concrete_types_answer_with_the_host_librarys_own_implementation(name, results):
    made = getattr(trovaauto, name)('ignored', keyword=1)
    texts = {text.split('(')[0]: text for text in methods(name)}
    answers = {method: getattr(made, method)(*required_arguments(texts[method])) for method in results}
    assert answers == results
    if name == 'IRouting':
        assert made.contain(None) is False and made.nextRoad(None) is None


@pytest.mark.parametrize('subject, text', [
    (trovaauto.ILink, 'ILink(self) -> None'),
    (trovaauto.ILink.length, 'length(self, unit: trovaauto.UnitOfMeasure = trovaauto.UnitOfMeasure.Default) -> float'),
    (trovaauto.IRouting.nextRoad, 'nextRoad(self, pRoad: trovaauto.ISection) -> trovaauto.ISection'),
    (trovaauto.ISection.setName, 'setName(self, name: str) -> None'),
    (trovaauto.m2p, 'm2p(value: float) -> float'),
    (trovaauto.Online.RoutingFlowRatio, 'RoutingFlowRatio(self, RoutingFlowRatio: trovaauto.Online.RoutingFlowRatio)'
                                        ' -> None\nRoutingFlowRatio(self, id: int, r: float) -> None'),
])
def test_help_shows_each_signature_once(subject, text):
    shown = pydoc.render_doc(subject, renderer=pydoc.plaintext)
    assert all(shown.count(line) == 1 for line in text.split('\n'))
    # help() writes a single signature from __signature__; the text holds
    # an overloaded object's signatures.
    assert subject.__doc__ == (text if '\n' in text else None)


def test_help_texts_of_other_modules_stay_theirs():
    class Documented(trovaauto.ILink):
        """Mine."""

    assert Documented.__doc__ == 'Mine.'
    Documented.__doc__ = 'Changed.'
    assert Documented.__doc__ == 'Changed.'
    assert QPointF.setX.__doc__ == 'setX(self, x: float) -> None'
    assert len.__doc__.startswith('Return the number of items')
    assert trovaauto.ILink.__init__.__doc__.startswith('Initialize self.')
    assert pydoc.render_doc(trovaauto.ILink.__init__, renderer=pydoc.plaintext).count('__init__(self) -> None') == 1
