"""The network interface's pedestrian members: their argument rules (on a
NetInterface a program made, which holds no network), what the host gets
from an addLayerInfo override, and over a running reference host the
regions, layers, compositions, start, end and decision points with their
settings, paths and crosswalk lamps a script makes, finds and removes,
saved with the network and walked in a headless run."""

import collections
import types

import pytest
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor, QPolygonF

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, answer_and_warnings, assert_net_call
from network_host import write_sample
from plugin_host import network_fixtures

Host = trovaprobe.ProbeHostInterfaces
Run = trovaprobe.ProbeSimulation
Pedestrian = trovaauto.Online.Pedestrian
P = QPointF(1, 2)
Q = QPointF(9, 7)


def count(method, expected, got):
    return '{} expected {} arguments, got {}'.format(method, expected, got)


GONE = 'Internal C++ object ({}) already deleted.'

host, net = network_fixtures('walks.trova')


class Lamp(trovaauto.ISignalLamp):
    """A plain signal lamp, which is no crosswalk lamp."""


# (method, positional arguments, outcome): None for a call the binding
# takes (answered by the network-less defaults).
CALLS = [
    ('createPedestrianRectRegion', (P, Q), None),
    ('createPedestrianRectRegion', (P,), count('createPedestrianRectRegion', 2, 1)),
    ('createPedestrianRectRegion', (P, Q, P), count('createPedestrianRectRegion', 2, 3)),
    ('createPedestrianRectRegion', (P, 'x'), WRONG_ARGUMENTS),
    ('createPedestrianPolygonRegion', (QPolygonF([P, Q, QPointF(0, 9)]),), None),
    ('createPedestrianPolygonRegion', ([P, 'x'],), WRONG_ARGUMENTS),
    ('createPedestrianSideWalkRegion', ([],), None),
    ('createPedestrianSideWalkRegion', ((P, Q),), None),
    ('createPedestrianSideWalkRegion', ([P, 5],), WRONG_ARGUMENTS),
    ('createPedestrianSideWalkRegion', (iter([P, Q]),), WRONG_ARGUMENTS),
    ('findPedestrianRegion', ('1',), WRONG_ARGUMENTS),
    ('removePedestrianRectRegion', (None,), None),
    ('addLayerInfo', ('n', 1.0, True), count('addLayerInfo', 4, 3)),
    ('addLayerInfo', ('n', 'high', True, False), WRONG_ARGUMENTS),
    ('updateLayerInfo', (1, 'n', 1.0, True, False), None),
    ('createPedestrianComposition', ('c', {}), None),
    ('createPedestrianComposition', ('c', {1: 1, 2: 0.5}), None),
    ('createPedestrianComposition', ('c', collections.OrderedDict([(1, 0.5)])), None),
    ('createPedestrianComposition', ('c', [(1, 0.5)]), WRONG_ARGUMENTS),
    ('createPedestrianComposition', ('c', {'1': 0.5}), WRONG_ARGUMENTS),
    ('createPedestrianComposition', ('c', {1: 'half'}), WRONG_ARGUMENTS),
    ('createPedestrianComposition', ('c', types.MappingProxyType({1: 0.5})), WRONG_ARGUMENTS),
    ('updatePedestrianComposition', (1, [(1, 0.5)]), WRONG_ARGUMENTS),
    ('createPedestrianPath', (None, None, []), None),
    ('createPedestrianPath', (None, None, (P, Q)), None),
    ('createPedestrianPath', (None, None, [P, 'x']), WRONG_ARGUMENTS),
    ('createPedestrianPath', (None, None), count('createPedestrianPath', 3, 2)),
    ('createCrossWalkSignalLamp', (None, 'n', 1, P, True), None),
    ('createCrossWalkSignalLamp', (None, 'n', 1, P), count('createCrossWalkSignalLamp', 5, 4)),
    ('createCrossWalkSignalLamp', (None, 'n', '1', P, True), WRONG_ARGUMENTS),
    ('addCrossWalkSignalPhaseToLamp', (3, None), None),
    ('addCrossWalkSignalPhaseToLamp', (3, Lamp()), WRONG_ARGUMENTS),
    ('updatePedestrianStartPointConfigInfo', (Pedestrian.PedestrianPathStartPointConfigInfo(),), None),
    ('updatePedestrianStartPointConfigInfo', (Pedestrian.PedestrianDecisionPointConfigInfo(),), WRONG_ARGUMENTS),
    ('updatePedestrianDecisionPointConfigInfo', (Pedestrian.PedestrianDecisionPointConfigInfo(),), None),
    ('removePedestrianPathStartPoint', (None,), None),
]


@pytest.mark.parametrize('method, args, outcome', CALLS)
def test_argument_rules(method, args, outcome):
    assert_net_call(trovaauto.NetInterface(), method, args, {}, outcome)


@pytest.mark.parametrize('method, args', [
    ('createPedestrianRectRegion', (P, Q)), ('createPedestrianComposition', ('c', {})),
    ('findPedestrianPath', (1,)), ('createCrossWalkSignalLamp', (None, 'n', 1, P, True))])
def test_no_keyword_arguments(method, args):
    net = trovaauto.NetInterface()
    with pytest.raises(TypeError):
        getattr(net, method)(*args[:-1], x=args[-1])


def test_the_host_gets_the_default_layer_when_an_override_gives_none():
    class Giving(trovaauto.NetInterface):
        def addLayerInfo(self, name, height, visible, locked):
            layer = Pedestrian.LayerInfo()
            layer.id, layer.name, layer.height, layer.visible = 7, name.upper(), height, visible
            return layer

    class Dict(trovaauto.NetInterface):
        def addLayerInfo(self, name, height, visible, locked):
            return {'id': 7, 'name': name}

    class Raising(trovaauto.NetInterface):
        def addLayerInfo(self, name, height, visible, locked):
            raise ValueError('no layer')

    assert Host.addLayerInfo(Giving(), 'up') == '7|UP|2.5|1|0|0'
    answer, warned = answer_and_warnings(Host.addLayerInfo, Dict(), 'up')
    assert answer == '0|图层|0|1|0|0'
    assert len(warned) == 1 and 'NetInterface.addLayerInfo' in warned[0]
    assert Host.addLayerInfo(Raising(), 'up') == '0|图层|0|1|0|0'


def test_a_pedestrian_change_leaves_the_roads_as_drawn(net):
    """The scene takes a new region, and grows to hold it, without drawing
    the roads again."""
    scene = net.graphicsScene()
    net.createLink([QPointF(0, 0), QPointF(100, 0)], 1, 'road')
    drawn = scene.items(QPointF(50, 0))
    assert drawn
    for item in drawn:
        item.setData(7, 'drawn before')
    region = net.createPedestrianRectRegion(QPointF(4000, 3000), QPointF(4100, 3080))
    assert region.scene() is scene and scene.sceneRect().contains(region.sceneBoundingRect())
    assert len([item for item in scene.items(QPointF(50, 0)) if item.data(7) == 'drawn before']) == len(drawn)


def test_pixels_are_where_the_view_draws(net):
    """A point or length in pixels is one of the view's scene: a crosswalk
    across a road halfway lies halfway along the road's pixels, the scene
    draws the road there, and m2p measures both alike."""
    pixel = trovaauto.UnitOfMeasure.Pixel
    scene = net.graphicsScene()
    road = net.createLink([QPointF(0, 0), QPointF(100, 0)], 1, 'road')
    crosswalk = net.createPedestrianCrossWalkRegion(QPointF(50, -5), QPointF(50, 5))
    start, end = road.centerBreakPoints(pixel)
    across = crosswalk.getSceneLine(pixel)
    assert across.x1() == pytest.approx((start.x() + end.x()) / 2)
    assert across.length() == pytest.approx(trovaauto.m2p(10))
    assert road.length(pixel) == pytest.approx(end.x() - start.x()) == pytest.approx(trovaauto.m2p(road.length()))
    assert any(item is not crosswalk for item in scene.items(start + (end - start) * 0.9))
    assert crosswalk.sceneBoundingRect().contains(across.center())


# Makers given a point or a length beyond the network's reach (10,000 km):
# each is refused, names why, adds nothing, and the view still paints.
REACH = 1e7
BEYOND_REACH = [
    ('rect region', lambda net, far: net.createPedestrianRectRegion(QPointF(0, 0), QPointF(far, far))),
    ('stair region', lambda net, far: net.createPedestrianStairRegion(QPointF(0, 0), QPointF(far, 0))),
    ('crosswalk region', lambda net, far: net.createPedestrianCrossWalkRegion(QPointF(-far, 0), QPointF(0, 0))),
    ('fan region', lambda net, far: net.createPedestrianFanShapeRegion(QPointF(0, 0), QPointF(0, far))),
    ('start point', lambda net, far: net.createPedestrianPathStartPoint(QPointF(far, 0))),
    ('decision point', lambda net, far: net.createPedestrianDecisionPoint(QPointF(0, -far))),
    ('path corner', lambda net, far: net.createPedestrianPath(net.createPedestrianPathStartPoint(P),
                                                              net.createPedestrianPathEndPoint(Q), [QPointF(far, 0)])),
    ('link point', lambda net, far: net.createLink([QPointF(0, 0), QPointF(far, 0)], 1, 'far')),
    ('lane width', lambda net, far: net.createLinkWithLaneWidth([QPointF(0, 0), QPointF(9, 0)], [far], 'wide')),
]


@pytest.mark.parametrize('far', [1e308, REACH * 1.0000001])
@pytest.mark.parametrize('case, make', BEYOND_REACH, ids=[row[0] for row in BEYOND_REACH])
def test_makers_refuse_what_lies_beyond_the_networks_reach(host, net, capfd, case, make, far):
    capfd.readouterr()
    assert make(net, far) is None
    assert 'refused' in capfd.readouterr().err
    assert not net.pedestrianRegions() and not net.links() and not net.pedestrianPaths()
    assert not host.picture().isNull()


def test_the_reach_itself_is_within_it_and_setters_keep_to_it(host, net, capfd):
    assert net.createPedestrianRectRegion(QPointF(REACH - 5, 0), QPointF(REACH, 5)) is not None
    assert net.createLink([QPointF(-REACH, 0), QPointF(-REACH + 50, 0)], 1, 'edge') is not None
    crosswalk = net.createPedestrianCrossWalkRegion(QPointF(0, 0), QPointF(0, 10))
    capfd.readouterr()
    crosswalk.setWidth(REACH * 2)
    crosswalk.setPosition(QPointF(1e308, 0))
    net.moveLinks(net.links(), QPointF(-1e3, 0))
    assert capfd.readouterr().err.count('refused') == 3
    assert crosswalk.getWidth() < 10 and crosswalk.getPosition().x() < 1
    assert net.linkCenterPoints(net.links()[0].id())[0].x() == -REACH
    assert net.graphicsScene().sceneRect().width() < 3 * REACH
    assert not host.picture().isNull()


@pytest.mark.parametrize('far', [1e308, -REACH * 1.0000001])
def test_a_layer_beyond_the_reach_is_refused(net, capfd, far):
    layer = net.addLayerInfo('level', 5, True, False)
    capfd.readouterr()
    assert net.addLayerInfo('far', far, True, False).id == 0
    assert not net.updateLayerInfo(layer.id, 'level', far, True, False)
    assert capfd.readouterr().err.count('refused') == 2
    assert [(info.name, info.height) for info in net.layerInfos() if info.name in ('far', 'level')] == [('level', 5)]


REGION_MAKES = {
    'Rect': lambda net: net.createPedestrianRectRegion(QPointF(0, 0), QPointF(10, 8)),
    'Ellipse': lambda net: net.createPedestrianEllipseRegion(QPointF(20, 0), QPointF(30, 6)),
    'Triangle': lambda net: net.createPedestrianTriangleRegion(QPointF(40, 0), QPointF(50, 10)),
    'FanShape': lambda net: net.createPedestrianFanShapeRegion(QPointF(60, 0), QPointF(70, 0)),
    'Polygon': lambda net: net.createPedestrianPolygonRegion(
        QPolygonF([QPointF(80, 0), QPointF(90, 0), QPointF(85, 9)])),
    'SideWalk': lambda net: net.createPedestrianSideWalkRegion([QPointF(0, 20), QPointF(50, 20), QPointF(90, 30)]),
    'CrossWalk': lambda net: net.createPedestrianCrossWalkRegion(QPointF(100, 0), QPointF(100, 15)),
    'Stair': lambda net: net.createPedestrianStairRegion(QPointF(110, 0), QPointF(120, 0)),
}


def test_regions_of_every_shape_are_the_scenes_items(net):
    scene = net.graphicsScene()
    made = {shape: make(net) for shape, make in REGION_MAKES.items()}
    for shape, region in made.items():
        assert type(region) is getattr(trovaauto, 'IPedestrian{}Region'.format(shape))
        assert region.scene() is scene
        assert getattr(net, 'pedestrian{}Regions'.format(shape))() == [region]
        assert getattr(net, 'findPedestrian{}Region'.format(shape))(region.getId()) is region
    # Reaching the scene through an item leaves it usable.
    assert all(region in scene.items() for region in made.values())
    # A region Python met through its shape is that object through its
    # common type too; a stair is no IPedestrianRegion.
    rect = made['Rect']
    assert net.findPedestrianRegion(rect.getId()) is rect
    assert net.findPedestrianRegion(made['Stair'].getId()) is None
    assert net.pedestrianRegions() == [region for shape, region in made.items() if shape != 'Stair']
    assert net.findPedestrianEllipseRegion(rect.getId()) is None and net.findPedestrianRegion(999) is None
    assert rect.getPolygon(True).boundingRect().size().width() == 10
    [layer] = net.layerInfos()
    assert (layer.name, layer.visible, layer.pedestrianRegions) == ('图层', True, net.pedestrianRegions())
    # Shapes that have no area, and a sidewalk with too few vertices, are
    # refused.
    assert net.createPedestrianRectRegion(QPointF(0, 0), QPointF(0, 5)) is None
    assert net.createPedestrianCrossWalkRegion(P, P) is None
    assert net.createPedestrianSideWalkRegion([]) is None
    assert net.createPedestrianPolygonRegion(QPolygonF([P, Q])) is None
    with pytest.raises(TypeError):
        net.removePedestrianRectRegion(made['Ellipse'])


def test_a_region_met_first_through_its_common_type(net, tmp_path):
    rect = net.createPedestrianRectRegion(QPointF(0, 0), QPointF(10, 8))
    region_id = rect.getId()
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())
    common = net.findPedestrianRegion(region_id)
    assert type(common) is trovaauto.IPedestrianRegion and common.getId() == region_id
    shaped = net.findPedestrianRectRegion(region_id)
    assert type(shaped) is trovaauto.IPedestrianRectRegion and shaped is not common
    assert shaped.getId() == common.getId()
    with pytest.raises(RuntimeError):
        rect.getId()


def test_layers_are_changed_only_through_the_interface(net):
    layer = net.addLayerInfo('ground', 0.0, True, False)
    upper = net.addLayerInfo('upper', 4.5, False, True)
    assert [(l.id, l.name, l.height, l.visible, l.locked) for l in net.layerInfos()] == [
        (layer.id, 'ground', 0.0, True, False), (upper.id, 'upper', 4.5, False, True)]
    upper.name = 'edited'
    assert net.layerInfos()[1].name == 'upper'
    assert net.updateLayerInfo(upper.id, 'first floor', 5.0, True, True)
    assert not net.updateLayerInfo(99, 'x', 1.0, True, True)
    assert not net.updateLayerInfo(upper.id, 'x', float('inf'), True, True)
    region = net.createPedestrianRectRegion(QPointF(0, 0), QPointF(10, 8))
    assert region.getLayerId() == layer.id
    net.removeLayerInfo(layer.id)
    net.removeLayerInfo(upper.id)
    assert [(l.name, l.height, [r.getId() for r in l.pedestrianRegions]) for l in net.layerInfos()] == [
        ('ground', 0.0, [region.getId()])]


@pytest.mark.parametrize('shape', REGION_MAKES)
def test_a_removed_region_raises_at_once(net, shape):
    region = REGION_MAKES[shape](net)
    region_id = region.getId()
    getattr(net, 'removePedestrian{}Region'.format(shape))(region)
    assert getattr(net, 'findPedestrian{}Region'.format(shape))(region_id) is None
    name = 'trovaauto.IPedestrian{}Region'.format(shape)
    for use in (region.getId, region.getName, lambda: region.setName('after removal'), region.scene):
        with pytest.raises(RuntimeError) as info:
            use()
        assert str(info.value) == GONE.format(name)


def test_removed_objects_stay_alive_detached_until_the_network_closes(net):
    crosswalk = net.createPedestrianCrossWalkRegion(QPointF(0, 0), QPointF(0, 12))
    lamp = net.createCrossWalkSignalLamp(None, 'north', crosswalk.getId(), QPointF(0, 0), True)
    start = net.createPedestrianPathStartPoint(QPointF(-20, 6))
    end = net.createPedestrianPathEndPoint(QPointF(20, 6))
    path = net.createPedestrianPath(start, end, [QPointF(0, 6)])
    # Refused while a path starts at it: the point stays the network's.
    net.removePedestrianPathStartPoint(start)
    assert net.pedestrianPathStartPoints() == [start] and start.scene() is net.graphicsScene()
    # Another kind's remove refuses it too.
    net.removePedestrianPathEndPoint(start)
    assert net.findPedestrianPathStartPoint(start.getId()) is start
    net.removePedestrianPath(path)
    net.removePedestrianPathStartPoint(start)
    net.removeCrossWalkSignalLamp(lamp)
    net.removePedestrianCrossWalkRegion(crosswalk)
    assert (net.pedestrianPaths(), net.pedestrianPathStartPoints(), net.crosswalkSignalLamps()) == ([], [], [])
    assert net.pedestrianCrossWalkRegions() == [] and net.findPedestrianPath(path.getId()) is None
    for gone in (lamp, start):
        assert gone.scene() is None
    assert (path.getPathStartPoint(), lamp.name()) == (start, 'north')
    # A removed region is gone at once.
    with pytest.raises(RuntimeError):
        crosswalk.getWidth()
    net.openNetFle(net.netFilePath())
    for gone, name in ((lamp, 'ICrosswalkSignalLamp'), (start, 'IPedestrianPathPoint')):
        with pytest.raises(RuntimeError) as info:
            gone.scene()
        assert str(info.value) == GONE.format('trovaauto.' + name)


def test_compositions_points_paths_and_lamps_saved_and_opened_again(net, tmp_path):
    plaza = str(write_sample(tmp_path / 'plaza.trova', 'plaza'))
    net.openNetFle(plaza)
    assert [t.pedestrianTypeCode for t in net.pedestrianTypes()] == [1, 2, 3]
    composition = net.createPedestrianComposition('commuters', {1: 3, 3: 1.5})
    assert composition == 2 and net.createPedestrianComposition('ghosts', {9: 1.0}) == 0
    assert not net.updatePedestrianComposition(composition, {1: -1.0})
    assert net.updatePedestrianComposition(composition, {1: 1.0, 2: 2.0})
    assert not net.removePedestrianComposition(1), 'a flow sends it'
    start = net.createPedestrianPathStartPoint(QPointF(0, 200))
    end = net.createPedestrianPathEndPoint(QPointF(60, 200))
    decision = net.createPedestrianDecisionPoint(QPointF(30, 200))
    path = net.createPedestrianPath(start, end, (QPointF(20, 201), QPointF(40, 199)))
    assert net.createPedestrianPath(end, start, []) is None and net.createPedestrianPath(None, end, []) is None
    assert (path.getPathStartPoint(), path.getPathEndPoint()) == (start, end)
    middle = path.getPathMiddlePoints()
    assert [p.getScenePos() for p in middle] == [QPointF(20, 201), QPointF(40, 199)]
    assert net.findPedestrianPathMiddlePoint(middle[1].getId()) is middle[1]
    assert net.findPedestrianPathMiddlePoint(start.getId()) is None
    crosswalk = net.createPedestrianCrossWalkRegion(QPointF(30, 190), QPointF(30, 210))
    lamp = net.createCrossWalkSignalLamp(None, 'south', crosswalk.getId(), QPointF(30, 190), True)
    assert net.createCrossWalkSignalLamp(None, 'again', crosswalk.getId(), QPointF(30, 190), True) is None
    assert net.createCrossWalkSignalLamp(None, 'not a crosswalk', 1, QPointF(30, 190), False) is None
    assert lamp.getICrossWalk() is crosswalk and net.findCrosswalkSignalLamp(lamp.id()) is lamp
    net.addCrossWalkSignalPhaseToLamp(1, lamp)
    info = net.findPedestrianStartPointConfigInfo(start.getId())
    assert (info.id, info.genPedestrianConfigInfo) == (start.getId(), [])
    generation = Pedestrian.GenPedestrianInfo()
    generation.timeInterval, generation.pedestrianCount, generation.pedestrianCompositionCode = 600, 60, composition
    info.genPedestrianConfigInfo = [generation]
    assert net.findPedestrianStartPointConfigInfo(start.getId()).genPedestrianConfigInfo == []
    assert net.updatePedestrianStartPointConfigInfo(info)
    distribution = Pedestrian.PedestrianTrafficDistributionInfo()
    distribution.timeInterval, distribution.trafficRatio = 300, {path.getId(): 2}
    choice = net.findPedestrianDecisionPointConfigInfo(decision.getId())
    choice.pedestrianTrafficDistributionConfigInfo = {4: [distribution]}
    assert net.updatePedestrianDecisionPointConfigInfo(choice)
    wrong = net.findPedestrianDecisionPointConfigInfo(decision.getId())
    wrong.id = start.getId()
    assert not net.updatePedestrianDecisionPointConfigInfo(wrong), 'a start point decides nothing'
    assert net.findPedestrianStartPointConfigInfo(decision.getId()).id == 0
    ids = path.getId(), decision.getId(), lamp.id(), crosswalk.getId()
    assert net.saveRoadNet()

    net.openNetFle(plaza)
    path_id, decision_id, lamp_id, crosswalk_id = ids
    compositions = {c.compositionCode: (c.compositionName, c.compositionRatio) for c in net.pedestrianCompositions()}
    assert compositions[composition] == ('commuters', {1: 1.0, 2: 2.0})
    [start] = net.pedestrianPathStartPoints()
    [end] = net.pedestrianPathEndPoints()
    assert [p.getScenePos() for p in net.pedestrianPathDecisionPoints()] == [QPointF(30, 200)]
    path = net.findPedestrianPath(path_id)
    assert (path.getPathStartPoint(), path.getPathEndPoint()) == (start, end)
    [generation] = net.findPedestrianStartPointConfigInfo(start.getId()).genPedestrianConfigInfo
    assert (generation.timeInterval, generation.pedestrianCount, generation.pedestrianCompositionCode) == (
        600, 60, composition)
    [kept] = net.findPedestrianDecisionPointConfigInfo(decision_id).pedestrianTrafficDistributionConfigInfo[4]
    assert (kept.timeInterval, kept.trafficRatio) == (300, {path_id: 2})
    lamp = net.findCrosswalkSignalLamp(lamp_id)
    assert lamp.name() == 'south' and lamp.getICrossWalk() is net.findPedestrianCrossWalkRegion(crosswalk_id)


def test_pedestrians_walk_a_path_a_script_made(net, tmp_path):
    plaza = str(write_sample(tmp_path / 'plaza.trova', 'plaza'))
    net.openNetFle(plaza)
    start = net.createPedestrianPathStartPoint(QPointF(0, 200))
    end = net.createPedestrianPathEndPoint(QPointF(60, 200))
    net.createPedestrianPath(start, end, [QPointF(20, 200), QPointF(40, 200)])
    # Along the path, whose walkers keep to its width.
    crosswalk = net.createPedestrianCrossWalkRegion(QPointF(20, 200), QPointF(40, 200))
    net.createCrossWalkSignalLamp(None, 'dark', crosswalk.getId(), QPointF(20, 200), True)
    info = net.findPedestrianStartPointConfigInfo(start.getId())
    generation = Pedestrian.GenPedestrianInfo()
    generation.timeInterval, generation.pedestrianCount, generation.pedestrianCompositionCode = 120, 40, 1
    info.genPedestrianConfigInfo = [generation]
    assert net.updatePedestrianStartPointConfigInfo(info)
    assert net.saveRoadNet()
    assert Run.startFile(plaza) == ''
    try:
        seen = []
        for _ in range(90):
            Run.step(10)
            seen += [p.getPos() for p in Run.pedestrians() if p.getPos().y() > 150]
    finally:
        Run.end()
    assert seen and all(abs(pos.y() - 200) < 3 and -1 < pos.x() < 61 for pos in seen)
    # Some crossed the crosswalk.
    assert max(pos.x() for pos in seen) > 40


def test_a_new_network_sends_walkers_from_its_start_points(net):
    [walker] = net.pedestrianTypes()
    assert (walker.pedestrianTypeName, walker.desiredSpeed, walker.radius) == ('行人', 1.3, 0.25)
    [composition] = net.pedestrianCompositions()
    assert composition.compositionRatio == {walker.pedestrianTypeCode: 1.0}
    start = net.createPedestrianPathStartPoint(QPointF(0, 0))
    end = net.createPedestrianPathEndPoint(QPointF(40, 0))
    net.createPedestrianPath(start, end, [QPointF(20, 0)])
    info = net.findPedestrianStartPointConfigInfo(start.getId())
    generation = Pedestrian.GenPedestrianInfo()
    generation.timeInterval, generation.pedestrianCount = 120, 40
    generation.pedestrianCompositionCode = composition.compositionCode
    info.genPedestrianConfigInfo = [generation]
    assert net.updatePedestrianStartPointConfigInfo(info) and net.saveRoadNet()
    assert Run.startFile(net.netFilePath()) == ''
    try:
        walking = 0
        for _ in range(30):
            Run.step(10)
            walking = max(walking, len(Run.pedestrians()))
    finally:
        Run.end()
    assert walking > 0


def test_what_a_script_changes_through_a_region_is_kept_with_the_network(net):
    made = {
        'Polygon': net.createPedestrianPolygonRegion(QPolygonF([QPointF(0, 0), QPointF(10, 0), QPointF(5, 9)])),
        'CrossWalk': net.createPedestrianCrossWalkRegion(QPointF(20, 0), QPointF(20, 12)),
        'Stair': net.createPedestrianStairRegion(QPointF(40, 0), QPointF(50, 0)),
        'SideWalk': net.createPedestrianSideWalkRegion([QPointF(0, 20), QPointF(50, 20)]),
    }
    # (shape, setter, value, getter)
    changes = [
        ('Polygon', 'setName', 'plaza', 'getName'),
        ('Polygon', 'setRegionColor', QColor(200, 30, 40), 'getRegionColor'),
        ('Polygon', 'setExpectSpeedFactor', 0.5, 'getExpectSpeedFactor'),
        ('Polygon', 'setElevation', 1.5, 'getElevation'),
        ('Polygon', 'setEvaluationRegion', True, 'isEvaluationRegion'),
        ('Polygon', 'setObstacle', True, 'isObstacle'),
        ('Polygon', 'setIsBoardingArea', True, 'isBoardingArea'),
        ('Polygon', 'setIsAlightingArea', True, 'isAlightingArea'),
        ('Polygon', 'setPosition', QPointF(100, 100), 'getPosition'),
        ('CrossWalk', 'setWidth', 6.0, 'getWidth'),
        ('CrossWalk', 'setRedLightSpeedFactor', 2.0, 'getRedLightSpeedFactor'),
        ('Stair', 'setTransmissionSpeed', 0.75, 'getTransmissionSpeed'),
        ('Stair', 'setHeadroom', 3.0, 'getHeadroom'),
        ('SideWalk', 'setWidth', 4.0, 'getWidth'),
    ]
    for shape, setter, value, getter in changes:
        getattr(made[shape], setter)(value)
        assert getattr(made[shape], getter)() == value, setter
    made['SideWalk'].insertVetex(QPointF(25, 25), 1)
    # The network refuses a layer it does not have: nothing changes.
    made['Polygon'].setLayerId(999)
    assert made['Polygon'].getLayerId() == net.layerInfos()[0].id
    ids = {shape: region.getId() for shape, region in made.items()}
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())
    again = {shape: getattr(net, 'findPedestrian{}Region'.format(shape))(ids[shape]) for shape in ids}
    assert [(setter, getattr(again[shape], getter)()) for shape, setter, value, getter in changes] == [
        (setter, value) for shape, setter, value, getter in changes]
    assert [dot.getPosition(True) for dot in again['SideWalk'].getVetexs()] == [
        QPointF(0, 20), QPointF(25, 25), QPointF(50, 20)]
