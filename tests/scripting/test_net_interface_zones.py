"""Reduce-speed areas and traffic zones through the network interface over
a running reference host: the argument rules of the methods, each kind
made, found, listed, changed and removed, reconstructions and their
passageway length, all kept with the network when it is saved, and a
reduce-speed area slowing the vehicles of a headless run."""

import math
import sqlite3
import warnings

import pytest
from PySide2.QtCore import QPointF

import trovaauto
import trovaprobe
from conftest import WRONG_ARGUMENTS, assert_net_call
from network_host import write_sample
from plugin_host import network_fixtures

Online = trovaauto.Online
Host = trovaprobe.ProbeHostInterfaces
Run = trovaprobe.ProbeSimulation
UnitOfMeasure = trovaauto.UnitOfMeasure
TOO_MANY = 'too many arguments'
NOT_ENOUGH = 'not enough arguments'

host, net = network_fixtures('zones.trova')


def make_roads(net):
    """A two-lane road of 1 km and a one-lane road beside it."""
    road = net.createLink([QPointF(0, 0), QPointF(1000, 0)], 2, 'road')
    beside = net.createLink([QPointF(0, 20), QPointF(1000, 20)], 1, 'beside')
    return road, beside


def work_param(road, location=300.0, **fields):
    param = Online.DynaRoadWorkZoneParam()
    param.roadId, param.name, param.location, param.length, param.limitSpeed = road.id(), 'works', location, 50.0, 30.0
    param.mlFromLaneNumber, param.mlToLaneNumber = [0], [0]
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def accident_param(road, **fields):
    param = Online.DynaAccidentZoneParam()
    param.roadId, param.name, param.location, param.length = road.id(), 'crash', 500.0, 20.0
    param.limitSpeed, param.controlLength, param.startTime, param.duration = 20.0, 60.0, 100, 300
    param.mlFromLaneNumber = [1]
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def limited_param(road, **fields):
    param = Online.DynaLimitedZoneParam()
    param.roadId, param.name, param.location, param.length, param.limitSpeed = road.id(), 'slow', 700.0, 100.0, 40.0
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def reduce_param(road, vehicle_type, speed=18.0, **fields):
    kind = Online.DynaReduceSpeedVehiTypeParam()
    kind.vehicleTypeCode, kind.avgSpeed = vehicle_type, speed
    interval = Online.DynaReduceSpeedIntervalParam()
    interval.startTime, interval.endTime = 0, 3600
    interval.setReduceSpeedVehicleTypeParams([kind])
    param = Online.DynaReduceSpeedAreaParam()
    param.roadId, param.name, param.location, param.areaLength = road.id(), 'school', 400.0, 200.0
    param.laneNumber, param.toLaneNumber = 0, 1
    param.setReduceSpeedIntervalParams([interval])
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def reconstruction_param(works, limited, beside, **fields):
    param = Online.DynaReconstructionParam()
    param.roadWorkZoneId, param.limitedZoneId, param.beBorrowedLinkId = works.id(), limited.id(), beside.id()
    param.passagewayLimitedSpeed, param.borrowedNum, param.R, param.Da, param.Dc = 30.0, 1, 100.0, 10.0, 5.0
    for name, value in fields.items():
        setattr(param, name, value)
    return param


def car_type(net):
    vehicle = trovaauto._VehicleType()
    vehicle.vehicleTypeName = 'car'
    assert net.createVehicleType(vehicle)
    return net.vehicleTypes()[-1].vehicleTypeCode


def twice(keyword):
    return "got multiple values for keyword argument '%s'." % keyword


# (method, record maker, further positional arguments, keywords, outcome):
# the unit the zone was made in, or how the call is refused (nothing made).
UNIT_CALLS = [
    ('createRoadWorkZone', work_param, (), {}, UnitOfMeasure.Metric),
    ('createRoadWorkZone', work_param, (UnitOfMeasure.Pixel,), {}, UnitOfMeasure.Pixel),
    ('createRoadWorkZone', work_param, (), {'unit': UnitOfMeasure.Pixel}, UnitOfMeasure.Pixel),
    ('createRoadWorkZone', work_param, (), {'unit': UnitOfMeasure.Pixel, 'other': 1}, TOO_MANY),
    ('createRoadWorkZone', work_param, (2,), {}, WRONG_ARGUMENTS),
    ('createRoadWorkZone', work_param, (), {'unit': 1}, WRONG_ARGUMENTS),
    ('createRoadWorkZone', work_param, (UnitOfMeasure.Pixel,), {'unit': UnitOfMeasure.Metric}, TOO_MANY),
    ('createRoadWorkZone', work_param, (UnitOfMeasure.Pixel, UnitOfMeasure.Metric), {}, TOO_MANY),
    ('createRoadWorkZone', None, (), {'param': 'record'}, NOT_ENOUGH),
    ('createRoadWorkZone', None, ('record',), {}, WRONG_ARGUMENTS),
    ('createLimitedZone', limited_param, (UnitOfMeasure.Pixel,), {}, UnitOfMeasure.Pixel),
    ('createLimitedZone', limited_param, (), {'unit': UnitOfMeasure.Metric}, UnitOfMeasure.Metric),
    ('createLimitedZone', limited_param, (1,), {}, WRONG_ARGUMENTS),
    ('createLimitedZone', limited_param, (UnitOfMeasure.Pixel,), {'unit': UnitOfMeasure.Metric}, TOO_MANY),
]


@pytest.mark.parametrize('method, make, args, kwargs, outcome', UNIT_CALLS)
def test_the_unit_reaches_the_host_and_bad_calls_make_nothing(net, method, make, args, kwargs, outcome):
    road, beside = make_roads(net)
    record = make(road) if make else None
    listed = net.roadWorkZones if 'RoadWork' in method else net.limitedZones
    if isinstance(outcome, UnitOfMeasure):
        if outcome == UnitOfMeasure.Pixel:
            # The record's values are pixels: the zone answers them back in
            # pixels.
            record.location, record.length, record.limitSpeed = trovaauto.m2p(record.location), 5.0, 3.0
        zone = getattr(net, method)(*((record,) if record else ()), *args, **kwargs)
        assert listed() == [zone] and zone.location(outcome) == pytest.approx(record.location)
        assert zone.zoneLength(outcome) == pytest.approx(record.length)
        assert zone.limitSpeed(outcome) == pytest.approx(record.limitSpeed)
        return
    assert_net_call(net, method, ((record,) if record else ()) + args, kwargs, outcome)
    assert listed() == []


@pytest.mark.parametrize('method, make, args, kwargs', [
    ('createAccidentZone', accident_param, (UnitOfMeasure.Metric,), {}),
    ('createAccidentZone', accident_param, (), {'unit': UnitOfMeasure.Metric}),
    ('createReduceSpeedArea', lambda road: reduce_param(road, 1), (), {'unit': UnitOfMeasure.Metric}),
    ('createReduceSpeedArea', lambda road: reduce_param(road, 1), (UnitOfMeasure.Metric,), {}),
])
def test_reduce_speed_and_accident_methods_take_no_unit(net, method, make, args, kwargs):
    road, beside = make_roads(net)
    with pytest.raises(TypeError) as refused:
        getattr(net, method)(make(road), *args, **kwargs)
    assert method in str(refused.value)
    assert net.accidentZones() == [] and net.reduceSpeedAreas() == []


def test_each_kind_made_found_changed_and_removed(net):
    road, beside = make_roads(net)
    code = car_type(net)
    area = net.createReduceSpeedArea(reduce_param(road, code))
    works = net.createRoadWorkZone(work_param(road, upCautionLength=40.0, lLogoIndex=[2, 5]))
    accident = net.createAccidentZone(accident_param(road))
    limited = net.createLimitedZone(limited_param(road))
    # (list, find, made object, what it answers)
    for listed, find, made, answer in [
            (net.reduceSpeedAreas, net.findReduceSpeedArea, area, lambda a: (a.name(), a.location(), a.areaLength())),
            (net.roadWorkZones, net.findRoadWorkZone, works,
             lambda z: (z.name(), z.laneObjectIds(), z.upCautionLength(), z.logoIndexs())),
            (net.accidentZones, net.findAccidentZone, accident,
             lambda z: (z.name(), [(i.startTime(), i.endTime(), i.laneNumbers())
                                   for i in z.accidentZoneIntervals()])),
            (net.limitedZones, net.findLimitedZone, limited, lambda z: (z.name(), len(z.laneObjects())))]:
        assert listed() == [made] and listed() is not listed() and find(made.id()) is made
        assert find(made.id() + 100) is None
    assert (area.name(), area.location(), area.areaLength()) == ('school', 400.0, 200.0)
    assert [[t.vehiTypeCode() for t in i.reduceSpeedVehiTypes()] for i in area.reduceSpeedIntervals()] == [[code]]
    assert (works.laneObjectIds(), works.upCautionLength(), works.logoIndexs()) == (
        [road.lanes()[0].id()], 40.0, [2, 5])
    assert works.createCPUTime() > 0
    assert [(i.startTime(), i.endTime(), i.laneNumbers()) for i in accident.accidentZoneIntervals()] == [
        (100, 400, [1])]
    assert len(limited.laneObjects()) == 2, 'a record naming no lane covers them all'
    # Refused changes answer False and leave the object as it was.
    for update, record in [(net.updateReduceSpeedArea, reduce_param(road, code, id=area.id(), toLaneNumber=7)),
                           (net.updateRoadWorkZone, work_param(road, id=works.id(), limitSpeed=0.0)),
                           (net.updateAccidentZone, accident_param(road, id=accident.id(), roadId=9999)),
                           (net.updateLimitedZone, limited_param(road, id=limited.id(), roadType='connector')),
                           (net.updateLimitedZone, limited_param(road, id=limited.id() + 7))]:
        assert update(record) is False
    assert area.location() == 400.0 and works.limitSpeed() == 30.0 and accident.roadId() == road.id()
    made_at = works.createCPUTime()
    renamed = Online.DynaReduceSpeedAreaParam()
    renamed.id, renamed.name, renamed.roadId, renamed.location, renamed.areaLength = (
        area.id(), 'school 2', road.id(), 100.0, 50.0)
    assert net.updateReduceSpeedArea(renamed)
    assert (area.name(), area.location(), len(area.reduceSpeedIntervals())) == ('school 2', 100.0, 1)
    assert net.updateRoadWorkZone(work_param(road, 10.0, id=works.id()), UnitOfMeasure.Pixel)
    assert works.location() == pytest.approx(trovaauto.p2m(10.0)) and works.createCPUTime() == made_at
    assert net.updateAccidentZone(accident_param(road, id=accident.id(), startTime=0, duration=0))
    assert accident.accidentZoneIntervals()[0].endTime() > 10 ** 9, 'no duration: the whole run'
    assert net.updateLimitedZone(limited_param(road, id=limited.id(), roadType='link', limitSpeed=50.0))
    assert limited.limitSpeed() == 50.0
    for remove, listed, made in [(net.removeReduceSpeedArea, net.reduceSpeedAreas, area),
                                 (net.removeRoadWorkZone, net.roadWorkZones, works),
                                 (net.removeAccidentZone, net.accidentZones, accident),
                                 (net.removeLimitedZone, net.limitedZones, limited)]:
        assert remove(made) is None and listed() == []
        assert remove(made) is None
    # Removed objects stay usable, detached, until the network closes.
    assert works.name() == '' and area.reduceSpeedIntervals() == []
    net.openNetFle(net.netFilePath())
    with pytest.raises(RuntimeError):
        works.name()


def test_reconstructions_and_their_passageway(net):
    road, beside = make_roads(net)
    works = net.createRoadWorkZone(work_param(road))
    limited = net.createLimitedZone(limited_param(beside))
    record = reconstruction_param(works, limited, beside)
    length = net.reCalcPassagewayLength(record)
    assert isinstance(length, float) and record.passagewayLength == 0.0
    # Two arcs of 100 m across the 20 m between the roads, and 15 m straight.
    assert length == pytest.approx(15 + 200 * math.acos(1 - 20 / 200))
    m2p = trovaauto.m2p
    in_pixels = reconstruction_param(works, limited, beside, R=m2p(100.0), Da=m2p(10.0), Dc=m2p(5.0))
    assert net.reCalcPassagewayLength(in_pixels, UnitOfMeasure.Pixel) == pytest.approx(m2p(length))
    assert net.reCalcPassagewayLength(reconstruction_param(works, limited, beside, R=0.0)) == 0.0
    made = net.createReconstruction(record)
    assert net.reconstructions() == [made] and net.findReconstruction(made.id()) is made
    assert made.passagewayLength() == pytest.approx(length) and made.limitedZoneId() == limited.id()
    assert made.dynaReconstructionParam().beBorrowedLinkId == beside.id()
    assert net.createReconstruction(reconstruction_param(works, limited, beside, beBorrowedLinkId=999)) is None
    record.id, record.passagewayLength = made.id(), 80.0
    assert net.updateReconStruction(record, unit=UnitOfMeasure.Metric) and made.passagewayLength() == 80.0
    # Zones a reconstruction names stay, and so do their objects.
    net.removeRoadWorkZone(works)
    net.removeLimitedZone(limited)
    assert net.roadWorkZones() == [works] and net.limitedZones() == [limited] and works.name() == 'works'
    net.removeReconstruction(made)
    net.removeRoadWorkZone(works)
    assert net.reconstructions() == [] and net.roadWorkZones() == []


def test_zones_are_saved_with_the_network(net):
    road, beside = make_roads(net)
    code = car_type(net)
    net.createReduceSpeedArea(reduce_param(road, code))
    works = net.createRoadWorkZone(work_param(road))
    net.createAccidentZone(accident_param(road))
    limited = net.createLimitedZone(limited_param(beside))
    net.createReconstruction(reconstruction_param(works, limited, beside))
    assert net.saveRoadNet()
    path = net.netFilePath()
    with sqlite3.connect(path) as db:
        counts = [db.execute('select count(*) from ' + table).fetchone()[0]
                  for table in ['reduce_speed_area', 'road_work_zone', 'accident_zone', 'limited_zone',
                                'reconstruction']]
    assert counts == [1, 1, 1, 1, 1]
    net.openNetFle(path)
    assert [z.name() for z in net.roadWorkZones() + net.accidentZones() + net.limitedZones()] == [
        'works', 'crash', 'slow']
    assert net.reduceSpeedAreas()[0].name() == 'school' and len(net.reconstructions()) == 1


@pytest.mark.parametrize('deviation', [0.0, 6.0])
def test_a_reduce_speed_area_slows_the_vehicles_of_a_run(net, tmp_path, deviation):
    path = str(write_sample(tmp_path / 'straight.trova', 'straight', '--flow', '1200'))
    net.openNetFle(path)
    [road] = net.links()
    param = reduce_param(road, 0, location=80.0, areaLength=60.0)
    interval = Online.DynaReduceSpeedIntervalParam()
    interval.startTime, interval.endTime = 0, 3600
    kinds = []
    for vehicle_type in net.vehicleTypes():
        kind = Online.DynaReduceSpeedVehiTypeParam()
        kind.vehicleTypeCode, kind.avgSpeed, kind.speedSD = vehicle_type.vehicleTypeCode, 18.0, deviation
        kinds.append(kind)
    interval.setReduceSpeedVehicleTypeParams(kinds)
    param.setReduceSpeedIntervalParams([interval])
    assert net.createReduceSpeedArea(param) and net.saveRoadNet()
    assert Run.startFile(path) == ''
    inside, before = {}, []
    try:
        for _ in range(100):
            Run.step(10)
            for vehicle in Run.vehicles():
                x = vehicle.pos().x()
                if 125 <= x <= 140:
                    inside[vehicle.id()] = vehicle.currSpeed()
                elif 10 <= x <= 50:
                    before.append(vehicle.currSpeed())
    finally:
        Run.end()
    assert len(inside) > 10 and before
    # In km/h: in the area each keeps to its own speed about 18, before it
    # to its own speed.
    speeds = sorted(inside.values())
    mean = sum(speeds) / len(speeds)
    spread = math.sqrt(sum((s - mean) ** 2 for s in speeds) / len(speeds))
    assert sum(before) / len(before) > 30, sum(before) / len(before)
    if deviation:
        # Slower leaders hold some back: the mean of those inside falls a little.
        assert mean == pytest.approx(18, abs=3) and 3 < spread < 9 and 8.9 < speeds[0] and speeds[-1] < 27.1, speeds
    else:
        assert speeds[len(speeds) // 2] == pytest.approx(18, abs=0.1) and speeds[-1] < 21, speeds


def test_what_the_host_gets_from_a_passageway_override():
    seen = []

    class Computing(trovaauto.NetInterface):
        def reCalcPassagewayLength(self, param, unit):
            seen.append((param.roadWorkZoneId, unit))
            return 42

    class Wrong(trovaauto.NetInterface):
        def reCalcPassagewayLength(self, param, unit):
            return 'long'

    assert Host.reCalcPassagewayLength(Computing(), 7) == 42.0
    assert seen == [(7, UnitOfMeasure.Metric)] and type(seen[0][1]) is UnitOfMeasure
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.reCalcPassagewayLength(Wrong(), 7) == 0.0
    assert [str(w.message) for w in caught] == [
        'Invalid return value in function NetInterface.reCalcPassagewayLength, expected qreal, got str.']
