"""Bus lines, decision and dispatch points, guide arrows and reduce-speed
areas of the reference network through trovaauto: a sample network's
objects read as its file holds them and change through Python, saved and
read back; the argument rules of the dispatch point's methods; identity
and copies of what they hand out; Python subclasses as the host calls
them."""

import gc
import sqlite3
import warnings
import weakref

import pytest

import trovaauto
import trovaprobe
from conftest import raises_with
from network_host import Network, open_with_facilities, subclass, write_crossroads

Host = trovaprobe.ProbeFacilityHost
Online = trovaauto.Online
Metric, Pixel = trovaauto.Metric, trovaauto.Pixel


@pytest.fixture
def facilities_file(tmp_path):
    return write_crossroads(tmp_path / 'facilities.trova', '--facilities')


def rows(path, sql):
    with sqlite3.connect(path) as database:
        return database.execute(sql).fetchall()


def id_or_none(found):
    return found.id() if found is not None else None


def interval_param(start, end, vehicle_types=(), interval_id=0):
    param = Online.DynaReduceSpeedIntervalParam()
    param.id, param.startTime, param.endTime = interval_id, start, end
    param.setReduceSpeedVehicleTypeParams(list(vehicle_types))
    return param


def vehicle_type_param(code, speed, deviation, type_id=-1):
    param = Online.DynaReduceSpeedVehiTypeParam()
    param.id, param.vehicleTypeCode, param.avgSpeed, param.speedSD = type_id, code, speed, deviation
    return param


def test_a_sample_networks_objects_read_as_its_file_holds_them(facilities_file):
    assert Network.open(str(facilities_file)) == ''
    file = str(facilities_file)

    [line] = Network.busLines()
    assert [(line.id(), line.name(), line.dispatchFreq(), line.dispatchStartTime(), line.dispatchEndTime(),
             line.desirSpeed(), line.passCountAtStartTime())] == rows(file, 'SELECT * FROM bus_line')
    links = line.links()
    assert [(link.id(),) for link in links] == rows(file, 'SELECT link_id FROM bus_line_link ORDER BY seq')
    [connector] = [c for c in links[0].toConnectors() if c.toLink() is links[1]]
    assert line.length() == pytest.approx(links[0].length() + connector.length() + links[1].length())
    assert line.length(Pixel) == pytest.approx(trovaauto.m2p(line.length()))
    assert [(s.id(), s.name(), s.lane().id(), s.distance(), s.length(), s.stationType()) for s in line.stations()] \
        == rows(file, 'SELECT * FROM bus_station ORDER BY id')
    assert all(s.link() is s.lane().link() and s.laneNumber() == s.lane().number() for s in line.stations())
    assert [(s.id(), s.lineId(), s.stationId(), s.busParkingTime(), s.getOutPercent(), s.getOnTimePerPerson(),
             s.getOutTimePerPerson()) for s in line.stationLines()] \
        == rows(file, 'SELECT id, line_id, station_id, parking_time, get_out_percent, get_on_time_per_person,'
                      ' get_out_time_per_person FROM bus_stop ORDER BY seq')

    [point] = Network.decisionPoints()
    assert [(point.id(), point.name(), point.link().id(), point.distance())] \
        == rows(file, 'SELECT * FROM decision_point')
    ratios = rows(file, 'SELECT id, ratio FROM routing WHERE decision_point_id = 1 ORDER BY id')
    assert [(r.id(),) for r in point.routings()] == [(routing_id,) for routing_id, _ in ratios]
    assert [(f.routingID, f.ratio) for f in point.routingFLowRatios()] == ratios
    assert {(f.startDateTime, f.endDateTime) for f in point.routingFLowRatios()} == {(0, 3600)}
    assert point.randomRatio() == 1.0

    points = Network.dispatchPoints()
    assert [(p.id(), p.name(), p.tag(), id_or_none(p.link()), id_or_none(p.laneConnector()), p.dispatchMode())
            for p in points] == rows(file, 'SELECT * FROM dispatch_point ORDER BY id')
    assert [(i.departureIntervald, i.dispatchId, i.vehiConsId, i.toTime - i.fromTime, i.vehiCount,
             int(i.bForceDeparture)) for p in points for i in p.dispatchIntervals()] \
        == rows(file, 'SELECT id, point_id, composition_id, duration, vehicle_count, force_departure'
                      ' FROM dispatch_interval ORDER BY point_id, seq')
    assert [(t.departureTimeId, t.dispatchId, t.vehiTypeCode, t.time, t.laneNumber)
            for p in points for t in p.dispatchTimes()] \
        == rows(file, 'SELECT id, point_id, vehicle_type_id, time, lane_number FROM dispatch_time'
                      ' ORDER BY point_id, seq')

    arrows = Network.guideArrows()
    assert [(a.id(), a.lane().id(), a.length(), a.distToTerminal(), int(a.arrowType())) for a in arrows] \
        == rows(file, 'SELECT * FROM guide_arrow ORDER BY id')
    assert [a.arrowType() for a in arrows] == [Online.StraightRight, Online.StraightLeft]

    [area] = Network.reduceSpeedAreas()
    assert [(area.id(), area.name(), area.sectionId(), area.laneNumber(), area.toLaneNumber(), area.location(),
             area.areaLength())] == rows(file, 'SELECT * FROM reduce_speed_area')
    [interval] = area.reduceSpeedIntervals()
    assert [(interval.id(), interval.reduceSpeedAreaId(), interval.intervalStartTime(), interval.intervalEndTime())] \
        == rows(file, 'SELECT * FROM reduce_speed_interval')
    assert [(t.id(), t.intervalId(), t.vehiTypeCode(), t.averageSpeed(), t.speedStandardDeviation())
            for t in interval.reduceSpeedVehiTypes()] \
        == rows(file, 'SELECT * FROM reduce_speed_vehicle_type ORDER BY id')


def test_changes_through_python_are_saved_and_read_back(tmp_path):
    network = open_with_facilities()
    line, station = network.busLine(1), network.busStation(2)
    stop = line.stationLines()[0]
    line.setName('Night line')
    line.setDispatchFreq(3)
    line.setDesirSpeed(30.0, Metric)
    line.setDispatchEndTime(-1)  # refused: the line keeps its end
    station.setName('Harbour')
    station.setDistToStart(10.0)
    station.setLength(12.5)
    station.setType(2)
    stop.setBusParkingTime(60)
    stop.setGetOutPercent(35.0)
    point = network.dispatchPoint(1)
    point.setTag('morning')
    point.setDispatchMode(1)
    interval_id = point.addDispatchInterval(1, 300, 12, False)
    time_id = point.addDispatchTime(2, 45.5, 1)
    assert (interval_id, time_id) == (3, 5)
    assert point.removeDispatchTime(1)
    area = network.reduceSpeedArea(1)
    night = area.addReduceSpeedInterval(interval_param(3600, 5400, [vehicle_type_param(2, 20.0, 2.0)]))
    assert (night.id(), night.reduceSpeedAreaId()) == (2, 1)
    assert area.findReduceSpeedIntervalById(1).updateReduceSpeedVehiType(vehicle_type_param(1, 25.0, 1.0, type_id=1))

    path = tmp_path / 'changed.trova'
    assert network.save(str(path)) == ''
    assert network.open(str(path)) == ''
    line, station = network.busLine(1), network.busStation(2)
    assert (line.name(), line.dispatchFreq(), line.desirSpeed(), line.dispatchEndTime()) \
        == ('Night line', 3, 30.0, 3600)
    assert (station.name(), station.distance(), station.length(), station.stationType()) == ('Harbour', 10.0, 12.5, 2)
    assert (line.stationLines()[0].busParkingTime(), line.stationLines()[0].getOutPercent()) == (60, 35.0)
    point = network.dispatchPoint(1)
    assert (point.tag(), point.dispatchMode()) == ('morning', 1)
    assert [(i.departureIntervald, i.vehiCount, i.bForceDeparture) for i in point.dispatchIntervals()][-1] \
        == (3, 12, False)
    assert [(t.departureTimeId, t.vehiTypeCode, t.time, t.laneNumber) for t in point.dispatchTimes()] \
        == [(5, 2, 45.5, 1)]
    intervals = network.reduceSpeedArea(1).reduceSpeedIntervals()
    assert [(i.id(), i.intervalStartTime(), i.intervalEndTime()) for i in intervals] == [(1, 0, 1800), (2, 3600, 5400)]
    assert [(t.vehiTypeCode(), t.averageSpeed()) for t in intervals[1].reduceSpeedVehiTypes()] == [(2, 20.0)]
    assert intervals[0].findReduceSpeedVehiTypeById(1).averageSpeed() == 25.0
    assert rows(str(path), 'SELECT name, station_type FROM bus_station WHERE id = 2') == [('Harbour', 2)]


# The dispatch point's methods with more than one argument, on dispatch
# point 1 of the sample (intervals 1 and 2 of composition 1, time 1):
# method, positional and keyword arguments, and the TypeError's text or
# what the host answered and then holds. Host records: an interval as
# (composition, length, vehicle count, forced), a time as (vehicle type,
# time, lane number).
TOO_MANY, NOT_ENOUGH, WRONG = 'too many arguments', 'not enough arguments', 'wrong argument types'
DISPATCH_CALLS = [
    ('addDispatchInterval', (1, 300, 5), {}, (3, (1, 300, 5, True))),
    ('addDispatchInterval', (1, 300, 5, False), {}, (3, (1, 300, 5, False))),
    ('addDispatchInterval', (1, 300, 5), {'bForce': False}, (3, (1, 300, 5, False))),
    ('addDispatchInterval', (1, 300, 5), {'force': False}, (3, (1, 300, 5, True))),
    ('addDispatchInterval', (9, 300, 5), {}, (0, None)),
    ('addDispatchInterval', (1, 300), {}, NOT_ENOUGH),
    ('addDispatchInterval', (), {'vehiCompId': 1, 'interval': 300, 'vehiCount': 5}, NOT_ENOUGH),
    ('addDispatchInterval', (1, 300, 5, True), {'bForce': True}, TOO_MANY),
    ('addDispatchInterval', (1, 300, 5), {'bForce': True, 'other': 1}, TOO_MANY),
    ('addDispatchInterval', ('one', 300, 5), {}, WRONG),
    ('addDispatchTime', (2, 12.5), {}, (5, (2, 12.5, 0))),
    ('addDispatchTime', (2, 20), {'laneNumber': 1}, (5, (2, 20.0, 1))),
    ('addDispatchTime', (2, 20.0, 1), {}, (5, (2, 20.0, 1))),
    ('addDispatchTime', (2, 20.0, 2), {}, (0, None)),
    ('addDispatchTime', (2,), {}, NOT_ENOUGH),
    ('addDispatchTime', (2, 20.0, 0), {'laneNumber': 0}, TOO_MANY),
    ('addDispatchTime', (2, 'noon'), {}, WRONG),
    ('updateDispatchInterval', (2, 7), {}, (True, (1, 600, 7, False))),
    ('updateDispatchInterval', (2, 7, 1), {}, (True, (1, 600, 7, False))),
    ('updateDispatchInterval', (2, 7), {'vehiCompId': 5}, (False, (1, 600, 40, False))),
    ('updateDispatchInterval', (99, 7), {}, (False, None)),
    ('updateDispatchInterval', (2,), {}, NOT_ENOUGH),
    ('updateDispatchInterval', (2, 7, 1), {'vehiCompId': 1}, TOO_MANY),
    ('updateDispatchInterval', (2, 'seven'), {}, WRONG),
    ('updateDispatchTime', (1, 40.0, 3, 1), {}, (True, (3, 40.0, 1))),
    ('updateDispatchTime', (1, 40.0, 3, 2), {}, (False, (1, 30.0, 0))),
    ('updateDispatchTime', (1, 40.0, 3), {}, 'updateDispatchTime expected 4 arguments, got 3'),
    ('updateDispatchTime', (1, 40.0, 3, 1, 0), {}, 'updateDispatchTime expected 4 arguments, got 5'),
    ('updateDispatchTime', (1, 40.0, 3, 1), {'laneNumber': 1}, 'updateDispatchTime() takes no keyword arguments'),
    ('updateDispatchTime', (1, '40', 3, 1), {}, WRONG),
]


def host_records(point):
    """The point's intervals and times by id, as the host holds them."""
    intervals = {i.departureIntervald: (i.vehiConsId, i.toTime - i.fromTime, i.vehiCount, i.bForceDeparture)
                 for i in point.dispatchIntervals()}
    times = {t.departureTimeId: (t.vehiTypeCode, t.time, t.laneNumber) for t in point.dispatchTimes()}
    return intervals, times


@pytest.mark.parametrize('method, args, kwargs, outcome', DISPATCH_CALLS,
                         ids=['{}-{}'.format(case[0], number) for number, case in enumerate(DISPATCH_CALLS)])
def test_dispatch_point_arguments(method, args, kwargs, outcome):
    point = open_with_facilities().dispatchPoint(1)
    before = host_records(point)
    if isinstance(outcome, str):
        with pytest.raises(TypeError) as info:
            getattr(point, method)(*args, **kwargs)
        text = str(info.value)
        if outcome == WRONG:
            assert text.startswith("'trovaauto.IDispatchPoint.{}' called with wrong argument types:".format(method))
        elif outcome in (TOO_MANY, NOT_ENOUGH):
            assert text == 'trovaauto.IDispatchPoint.{}(): {}'.format(method, outcome)
        else:
            assert text == outcome
        assert host_records(point) == before
        return
    answer, record = outcome
    result = getattr(point, method)(*args, **kwargs)
    assert result == answer and type(result) is type(answer)
    record_id = answer if method.startswith('add') else args[0]
    records = host_records(point)[0 if 'Interval' in method else 1]
    assert records.get(record_id) == record


def test_records_handed_out_are_copies():
    network = open_with_facilities()
    point = network.decisionPoint(1)
    ratios = point.routingFLowRatios()
    ratios[0].ratio = 9.0
    ratios.append(ratios[0])
    assert [r.ratio for r in point.routingFLowRatios()] == [3.0, 2.0, 1.0]
    assert point.routingFLowRatios()[0] is not point.routingFLowRatios()[0]
    dispatch = network.dispatchPoint(1)
    dispatch.dispatchIntervals()[0].vehiCount = 99
    dispatch.dispatchTimes()[0].time = 99.0
    assert (dispatch.dispatchIntervals()[0].vehiCount, dispatch.dispatchTimes()[0].time) == (20, 30.0)


def test_a_found_interval_is_one_object_and_outlives_its_removal():
    area = open_with_facilities().reduceSpeedArea(1)
    interval = area.findReduceSpeedIntervalById(1)
    assert area.findReduceSpeedIntervalById(1) is interval is area.reduceSpeedIntervals()[0]
    assert area.findReduceSpeedIntervalByStartTime(0) is interval
    assert area.findReduceSpeedIntervalById(2) is None and area.findReduceSpeedIntervalByStartTime(5) is None
    setting = interval.findReduceSpeedVehiTypeByCode(3)
    assert interval.findReduceSpeedVehiTypeById(3) is setting and setting.averageSpeed() == 12.0
    # Kept alive by the area it came from.
    found = weakref.ref(area.findReduceSpeedIntervalById(1))
    del interval, setting
    gc.collect()
    assert found() is area.findReduceSpeedIntervalById(1)
    # Removed, it answers as an empty interval.
    interval = found()
    area.removeReduceSpeedInterval(1)
    assert area.reduceSpeedIntervals() == [] and area.findReduceSpeedIntervalById(1) is None
    assert (interval.id(), interval.reduceSpeedAreaId(), interval.intervalEndTime()) == (1, 0, 0)
    assert interval.reduceSpeedVehiTypes() == []
    assert interval.addReduceSpeedVehiType(vehicle_type_param(1, 9.0, 0)) is None
    assert area.addReduceSpeedInterval(interval_param(100, 50)) is None
    assert area.addReduceSpeedInterval(interval_param(100, 200)).intervalStartTime() == 100


def test_single_results_are_kept_lists_are_new():
    network = open_with_facilities()
    station = network.busStation(1)
    lane = station.lane()
    assert station.lane() is lane and station.link() is lane.link()
    line = network.busLine(1)
    assert line.links() == line.links() and line.links() is not line.links()
    listed = weakref.ref(line.stationLines()[0])
    gc.collect()
    assert listed() is None
    on_link, on_connector = network.dispatchPoint(1), network.dispatchPoint(2)
    assert type(on_link.road()) is trovaauto.ILink and on_link.road() is on_link.link()
    assert type(on_connector.road()) is trovaauto.IConnector and on_connector.road() is on_connector.connector()
    assert on_connector.laneConnector().connector() is on_connector.connector() and on_connector.link() is None
    assert on_link.lIVehiclesDispatched() == []


def test_the_host_reads_what_overrides_return():
    assert Host.arrowId(subclass('IGuidArrow', id=lambda self: 7)) == 7
    assert Host.arrowLength(subclass('IGuidArrow', length=lambda self, unit: 2.5 if unit == Pixel else 0), Pixel) == 2.5
    link = open_with_facilities().link(1)
    assert Host.lineLinks(subclass('IBusLine', links=lambda self: [link, link])) == [link, link]
    with warnings.catch_warnings():
        warnings.simplefilter('error')
        assert Host.stationLane(subclass('IBusStation', lane=lambda self: None)) is None
    # A subclass without the method gives the host the class's own answer.
    assert Host.addDispatchInterval(subclass('IDispatchPoint'), 1, 2, 3) == 0


def test_an_override_of_one_method_leaves_the_others_to_the_class():
    class Point(trovaauto.IDecisionPoint):
        def randomRatio(self):
            return 0.25 + trovaauto.IDecisionPoint.randomRatio(self)

    point = Point()
    assert Host.randomRatio(point) == 0.25
    assert Host.decisionDistance(point, Metric) == 0.0 and Host.decisionRoutings(point) == []


def test_an_override_that_raises_is_printed_and_gives_the_default(capfd):
    def length(self, unit):
        raise ValueError('no length here')

    assert Host.arrowLength(subclass('IGuidArrow', length=length), Metric) == 0.0
    assert 'ValueError: no length here' in capfd.readouterr().err


def test_the_host_calling_a_missing_pure_method_raises_in_python():
    area = subclass('IReduceSpeedArea')
    raises_with(NotImplementedError, "pure virtual method 'IReduceSpeedArea.id()' not implemented.", Host.areaId, area)
    area.id = lambda: 12
    assert Host.areaId(area) == 12
