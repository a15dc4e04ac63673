"""The pedestrian graphics items: the host's regions, lamps, dots and path
points as the reference host's network scene holds them (the plaza sample,
and the plaza with a region of every further kind), met through each
declared type, and Python subclasses that the host draws and calls."""

import threading

import pytest
import shiboken2
from PySide2.QtCore import QEvent, QObject, QPointF, QRectF, Qt, Signal
from PySide2.QtGui import QImage, QMouseEvent, QPainter, QPainterPath
from PySide2.QtWidgets import (QApplication, QGraphicsEllipseItem, QGraphicsItem, QGraphicsPathItem,
                               QGraphicsPolygonItem, QGraphicsRectItem, QGraphicsScene, QGraphicsView)

import trovaauto as ta
import trovaprobe

Items = trovaprobe.ProbePedestrianItems
app = QApplication.instance() or QApplication([])

AREA = (ta.IPedestrianRegion, ta.IObstacleRegion, ta.IPassengerRegion)
# Type, its first base, the pedestrian interfaces it is and is not.
TYPES = [
    (ta.IPedestrianEllipseRegion, QGraphicsEllipseItem, AREA, ()),
    (ta.IPedestrianPolygonRegion, QGraphicsPolygonItem, AREA, ()),
    (ta.IPedestrianRectRegion, QGraphicsRectItem, AREA, ()),
    (ta.IPedestrianTriangleRegion, QGraphicsPolygonItem, AREA, ()),
    (ta.IPedestrianFanShapeRegion, QGraphicsPathItem, AREA, ()),
    (ta.IPedestrianCrossWalkRegion, QGraphicsPathItem, (ta.IPedestrianRegion,), (ta.IObstacleRegion,)),
    (ta.IPedestrianSideWalkRegion, QGraphicsPathItem, (ta.IPedestrianRegion,), (ta.IPassengerRegion,)),
    (ta.IPedestrianStairRegion, QGraphicsPathItem, (ta.IPedestrianPathRegionBase,), (ta.IPedestrianRegion,)),
    (ta.IPedestrianPathPoint, QGraphicsPathItem, (), (ta.IPedestrianPathRegionBase,)),
    (ta.ICrosswalkSignalLamp, ta.ISignalLamp, (QGraphicsPathItem,), (ta.IPedestrianPathRegionBase,)),
    (ta.IHelpModifyPedestrianRegionSizeDotItem, QObject, (QGraphicsEllipseItem,), ()),
]
REGION_TYPES = [row[0] for row in TYPES[:8]]


@pytest.fixture
def every_kind():
    scene = Items.showSample('every-kind')
    yield scene
    Items.closeSample()


def of_type(scene, cls):
    return [item for item in scene.items() if type(item) is cls]


@pytest.mark.parametrize('cls, first, are, are_not', TYPES, ids=lambda v: getattr(v, '__name__', ''))
def test_bases_and_isinstance(cls, first, are, are_not):
    assert cls.__mro__[1] is first
    assert issubclass(cls, QGraphicsItem)
    for base in are:
        assert issubclass(cls, base)
    for base in are_not:
        assert not issubclass(cls, base)


def test_the_host_scene_holds_every_kind_as_its_type(every_kind):
    kinds = {type(item) for item in every_kind.items()}
    for cls in REGION_TYPES + [ta.IPedestrianPathPoint, ta.ICrosswalkSignalLamp,
                               ta.IHelpModifyPedestrianRegionSizeDotItem]:
        assert cls in kinds, cls.__name__
    # The plaza's two rectangles, its fountain and its crosswalk.
    assert len(of_type(every_kind, ta.IPedestrianRectRegion)) == 2


@pytest.mark.parametrize('cls', REGION_TYPES, ids=lambda c: c.__name__)
def test_identity_through_each_declared_type(every_kind, cls):
    for item in of_type(every_kind, cls):
        assert every_kind.items().count(item) == 1
        assert Items.asPathRegionBase(item) is item
        for interface, convert in ((ta.IPedestrianRegion, Items.asRegion),
                                   (ta.IObstacleRegion, Items.asObstacleRegion),
                                   (ta.IPassengerRegion, Items.asPassengerRegion)):
            assert (convert(item) is item) if isinstance(item, interface) else convert(item) is None
        # The host reads each interface at its own place in the object.
        assert Items.idOf(item) == item.getId() > 0


def test_lamps_and_dots_keep_their_identity(every_kind):
    for lamp in of_type(every_kind, ta.ICrosswalkSignalLamp):
        assert Items.asSignalLamp(lamp) is lamp
    for dot in of_type(every_kind, ta.IHelpModifyPedestrianRegionSizeDotItem):
        assert Items.asObject(dot) is dot


def test_inherited_methods_read_the_right_part(every_kind):
    rects = of_type(every_kind, ta.IPedestrianRectRegion)
    platform = next(r for r in rects if r.isBoardingArea())
    platform.setIsBoardingArea(False)
    assert not platform.isBoardingArea()
    fountain, = of_type(every_kind, ta.IPedestrianEllipseRegion)
    assert fountain.isObstacle() and Items.obstacleOf(fountain)
    assert fountain.getName() == 'Fountain'
    assert fountain.getGType() == ta.NetItemType.GEllipsePedestrianAreaType
    stair, = of_type(every_kind, ta.IPedestrianStairRegion)
    assert stair.getGType() == ta.NetItemType.GStairRegionAreaType
    assert stair.getStartPoint() == QPointF(50, -80)


def test_crosswalk_parts_are_its_children(every_kind):
    crosswalk, = of_type(every_kind, ta.IPedestrianCrossWalkRegion)
    for getter in ('getStartControlPoint', 'getEndControlPoint', 'getLeftControlPoint', 'getRightControlPoint',
                   'getPositiveDirectionSignalLamp', 'getNegativeDirectionSignalLamp'):
        part = getattr(crosswalk, getter)()
        assert part is getattr(crosswalk, getter)()
        assert part.parentItem() is crosswalk
        assert any(item is part for item in every_kind.items())
    assert crosswalk.getPositiveDirectionSignalLamp().getICrossWalk() is crosswalk
    assert crosswalk.isPositiveTrafficLightAdded() and crosswalk.isReverseTrafficLightAdded()
    assert crosswalk.getWhiteBlockPolygons()


def test_lamps_answer_as_signal_lamps(every_kind):
    crosswalk, = of_type(every_kind, ta.IPedestrianCrossWalkRegion)
    south, north = crosswalk.getPositiveDirectionSignalLamp(), crosswalk.getNegativeDirectionSignalLamp()
    assert (south.name(), north.name()) == ('Crosswalk south', 'Crosswalk north')
    assert 0 < south.id() != north.id()
    assert south.centerPoint() == south.scenePos() and south.polygon().boundingRect().contains(south.scenePos())
    assert south.color() == 'off'
    south.setLampColor('green')
    south.setLampColor('purple')
    assert south.color() == 'green' and north.color() == 'off'


def test_sidewalk_dots(every_kind):
    sidewalk, = of_type(every_kind, ta.IPedestrianSideWalkRegion)
    lists = ('getVetexs', 'getControl1Vetexs', 'getControl2Vetexs', 'getCandidateVetexs')
    assert [len(getattr(sidewalk, name)()) for name in lists] == [3, 2, 2, 2]
    assert all(dot.parentItem() is sidewalk for dot in sidewalk.getVetexs())
    sidewalk.insertVetex(QPointF(30, -90), 1)
    sidewalk.removeVetex(99)
    assert [len(getattr(sidewalk, name)()) for name in lists] == [4, 3, 3, 3]
    assert sidewalk.getVetexs()[1].getPosition(True) == QPointF(30, -90)


def test_stair_type(every_kind):
    stair, = of_type(every_kind, ta.IPedestrianStairRegion)
    assert stair.getStairType() == ta.StairType.staircase
    stair.setStairType(ta.StairType.escalator)
    assert stair.getStairType() == ta.StairType.escalator
    with pytest.raises(TypeError):
        stair.setStairType(0)


def test_paths_hand_out_the_scene_points(every_kind):
    path, = Items.paths()
    points = [path.getPathStartPoint()] + path.getPathMiddlePoints() + [path.getPathEndPoint()]
    assert all(type(point) is ta.IPedestrianPathPoint and point in every_kind.items() for point in points)
    assert points[0].getScenePos() == QPointF(75, -50)


# Python subclasses the host draws: how to make one of each type.
def make(cls, parent=None):
    if issubclass(cls, ta.ICrosswalkSignalLamp):
        return cls(parent)
    if issubclass(cls, (ta.IPedestrianStairRegion, ta.IPedestrianPathPoint)):
        return cls(parent) if parent else cls()
    return cls()


DRAWN = REGION_TYPES + [ta.IPedestrianPathPoint, ta.ICrosswalkSignalLamp, ta.IHelpModifyPedestrianRegionSizeDotItem]


def subclass(cls, paint=None, bounds=QRectF(0, 0, 10, 10)):
    class Drawn(cls):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self.calls = []

        def boundingRect(self):
            self.calls.append('boundingRect')
            return bounds

        def shape(self):
            path = QPainterPath()
            path.addRect(QRectF(0, 0, 10, 10))
            return path

        def paint(self, painter, option, widget=None):
            self.calls.append('paint')
            if paint:
                paint()

        def mousePressEvent(self, event):
            self.kept = event
    Drawn.__name__ = 'Py' + cls.__name__
    return Drawn


def render(scene):
    image = QImage(40, 40, QImage.Format_ARGB32)
    painter = QPainter(image)
    scene.render(painter, QRectF(0, 0, 40, 40), QRectF(0, 0, 10, 10))
    painter.end()


@pytest.mark.parametrize('cls', DRAWN, ids=lambda c: c.__name__)
def test_subclass_is_drawn_by_the_scene(cls):
    scene = QGraphicsScene()
    item = make(subclass(cls))
    scene.addItem(item)
    render(scene)
    assert 'boundingRect' in item.calls and 'paint' in item.calls
    assert scene.items() == [item] and scene.items()[0] is item


@pytest.mark.parametrize('cls', [ta.IPedestrianEllipseRegion, ta.IPedestrianStairRegion, ta.ICrosswalkSignalLamp])
def test_wrong_bounding_rect_warns_naming_the_class(cls):
    scene = QGraphicsScene()
    item = make(subclass(cls, bounds='wide'))
    scene.addItem(item)
    with pytest.warns(RuntimeWarning, match=cls.__name__ + r'\.boundingRect'):
        scene.itemsBoundingRect()


def test_raising_paint_is_printed_and_called_again(capfd):
    def fail():
        raise ValueError('no ink')
    scene = QGraphicsScene()
    item = make(subclass(ta.IPedestrianEllipseRegion, paint=fail))
    scene.addItem(item)
    render(scene)
    render(scene)
    assert item.calls.count('paint') == 2
    assert capfd.readouterr().err.count('ValueError: no ink') == 2


# The lamp's and the dot's Qt item is not their first base: the event
# arguments of their graphics-item overrides are left as they are.
KEEPS_EVENTS = (ta.ICrosswalkSignalLamp, ta.IHelpModifyPedestrianRegionSizeDotItem)


@pytest.mark.parametrize('cls', DRAWN, ids=lambda c: c.__name__)
def test_kept_mouse_event_becomes_invalid(cls):
    scene = QGraphicsScene(QRectF(0, 0, 10, 10))
    item = make(subclass(cls))
    scene.addItem(item)
    view = QGraphicsView(scene)
    view.resize(100, 100)
    view.show()
    viewport = view.viewport()
    at = view.mapFromScene(QPointF(5, 5))
    # The scene finds the items under the press by its screen position.
    app.sendEvent(viewport, QMouseEvent(QEvent.MouseButtonPress, at, viewport.mapTo(view, at),
                                        viewport.mapToGlobal(at), Qt.LeftButton, Qt.LeftButton, Qt.NoModifier))
    assert shiboken2.isValid(item.kept) == (cls in KEEPS_EVENTS)


def test_an_item_python_held_before_the_call_stays_valid():
    seen = []

    class Region(ta.IPedestrianRectRegion):
        def isObscuredBy(self, item):
            seen.append(item)
            return True
    region, held = Region(), QGraphicsRectItem(0, 0, 1, 1)
    assert Items.obscuredBy(region, held)
    Items.obscuredByAFreshItem(region)
    assert seen[0] is held and shiboken2.isValid(held)
    assert not shiboken2.isValid(seen[1])


def test_the_dots_qobject_event_becomes_invalid():
    class Dot(ta.IHelpModifyPedestrianRegionSizeDotItem):
        def event(self, event):
            self.kept = event
            return super().event(event)
    dot = Dot()
    dot.setProperty('handle', 1)
    assert not shiboken2.isValid(dot.kept)


@pytest.mark.parametrize('cls', [ta.IPedestrianStairRegion, ta.IPedestrianPathPoint])
def test_parent_constructor(cls):
    parent = QGraphicsRectItem()
    child = subclass(cls)(parent)
    assert child.parentItem() is parent
    with pytest.raises(TypeError, match='too many arguments'):
        subclass(cls)(parent, parent=parent)


def test_dot_signals_and_properties():
    class Dot(ta.IHelpModifyPedestrianRegionSizeDotItem):
        moved = Signal(QPointF)

        def setPosition(self, pos):
            self.setPos(pos)
            self.moved.emit(pos)

        def getPosition(self, useSceneCoords=False):
            return self.scenePos() if useSceneCoords else self.pos()

    dot = Dot(objectName='north')
    seen = []
    dot.moved.connect(seen.append)
    dot.setPosition(QPointF(1, 2))
    assert seen == [QPointF(1, 2)] and dot.objectName() == 'north'
    assert dot.metaObject().className() != 'QObject'


@pytest.mark.parametrize('kind', ['rectangle', 'ellipse', 'triangle', 'polygon', 'fan', 'crosswalk',
                                  'sidewalk', 'stair'])
def test_freed_regions_leave_invalid_objects(kind):
    seen = []
    for _ in range(1000):
        region = Items.newRegion(kind)
        assert all(region is not old for old in seen)
        assert Items.asPathRegionBase(region) is region
        Items.deleteItem(region)
        assert not shiboken2.isValid(region)
        seen.append(region)


@pytest.mark.parametrize('cls', REGION_TYPES, ids=lambda c: c.__name__)
def test_freed_python_regions_leave_invalid_objects(cls):
    made, seen = subclass(cls), []
    for _ in range(1000):
        region = make(made)
        assert all(region is not old for old in seen)
        assert Items.asPathRegionBase(region) is region
        shiboken2.delete(region)
        assert not shiboken2.isValid(region)
        seen.append(region)


def test_python_regions_freed_by_host_threads_leave_invalid_objects():
    """A script's regions of every kind, children of host items that the
    host frees on four threads of its own while a Python thread makes and
    frees objects: each region's Python object is marked deleted with it."""
    made = [subclass(cls) for cls in REGION_TYPES]
    stop = threading.Event()

    def make_and_free():
        while not stop.is_set():
            [QPointF(i, i) for i in range(200)]

    churn = threading.Thread(target=make_and_free)
    churn.start()
    alive = []
    try:
        for _ in range(300):
            parents = [Items.newRegion('rectangle') for _ in range(200)]
            regions = [make(made[i % len(made)]) for i in range(len(parents))]
            for region, parent in zip(regions, parents):
                region.setParentItem(parent)
            Items.deleteItemsOnThreads(parents, 4)
            alive += [type(region).__mro__[1].__name__ for region in regions if shiboken2.isValid(region)]
    finally:
        stop.set()
        churn.join()
    assert not alive
