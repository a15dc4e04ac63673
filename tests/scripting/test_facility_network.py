"""The junctions, toll stations and car parks of the reference network as
Python reads them: a junction for each group of connectors that share link
ends, with its links, connectors and one turning for each connector; the
toll and parking facilities as the .trova file keeps them."""

import collections
import sqlite3

import pytest

import trovaauto
import trovaprobe
from network_host import Network, open_crossroads, write_crossroads

Facilities = trovaprobe.ProbeTollParking
Online = trovaauto.Online
Run = trovaprobe.ProbeSimulation


def test_the_crossroads_is_one_junction_of_its_links_connectors_and_turnings():
    network = open_crossroads()
    [junction] = network.junctions()
    assert type(junction) is trovaauto.IJunction and junction is network.junction(1)
    assert network.junction(99) is None
    assert junction.getId() == 1 and junction.name() == 'Junction 1'
    assert sorted(link.id() for link in junction.getJunctionLinks()) == list(range(1, 9))
    assert all(link is network.link(link.id()) for link in junction.getJunctionLinks())
    connectors = junction.getJunctionConnectors()
    assert [c.id() for c in connectors] == list(range(1, 13))
    turnings = junction.getAllTurningInfo()
    assert [t.turningNum for t in turnings] == list(range(1, 13))
    for turning, connector in zip(turnings, connectors):
        assert turning.turningId == connector.id() and turning.connectors == [connector]
        assert (turning.fromLink, turning.toLink) == (connector.fromLink(), connector.toLink())
        assert turning.strTurningName == '{} - {}'.format(connector.fromLink().name(), connector.toLink().name())
    # Every arm turns left, goes straight on and turns right.
    assert collections.Counter(t.strTurnType for t in turnings) == {'left': 4, 'straight': 4, 'right': 4}
    assert collections.Counter(t.strDirection for t in turnings) == {d: 3 for d in ('north', 'east', 'south', 'west')}


def test_a_turning_by_id_and_a_name_that_lasts_with_the_object():
    network = open_crossroads()
    junction = network.junction(1)
    assert junction.getTurningInfo(5).turningId == 5
    missing = junction.getTurningInfo(99)
    assert (missing.turningId, missing.fromLink, missing.connectors) == (0, None, [])
    junction.setName('centre')
    assert network.junctions()[0].name() == 'centre'


def rows(path, query):
    with sqlite3.connect(str(path)) as db:
        return db.execute(query).fetchall()


def test_the_sample_toll_station_and_car_park_read_as_the_file_keeps_them(tmp_path):
    path = write_crossroads(tmp_path / 'toll.trova', '--toll', '--car-park')
    assert Network.open(str(path)) == ''
    lanes = Facilities.tollLanes()
    assert [(l.id(), l.name(), l.distance()) for l in lanes] == rows(
        path, 'SELECT id, name, location FROM toll_lane ORDER BY id')
    services = dict(rows(path, 'SELECT id, service_time_sec FROM toll_time_dis'))
    for lane, (lane_id, length) in zip(lanes, rows(path, 'SELECT lane_id, length FROM toll_lane ORDER BY id')):
        dyna = lane.dynaTollLane()
        assert (dyna.id, dyna.length, dyna.roadId, dyna.laneNumber) == (lane.id(), length, Network.lane(lane_id).link().id(),
                                                                        Network.lane(lane_id).number())
        points = lane.tollPoints()
        assert [(p.id(), p.distance(), p.tollType(), p.timeDisId(), p.isEnabled()) for p in points] == rows(
            path, 'SELECT id, location, toll_type, time_dis_id, enabled = 1 FROM toll_point WHERE toll_lane_id = {}'
                  ' ORDER BY seq'.format(lane.id()))
        assert all(p.tollLane() is lane and p.tollLaneId() == lane.id() and p.timeDisId() in services for p in points)
        assert [(p.id, p.location, p.enable) for p in dyna.tollPoint] == [(p.id(), p.distance(), True) for p in points]

    [point] = Facilities.tollDecisionPoints()
    assert point.routings() == Facilities.tollRoutings() and len(point.routings()) == len(lanes)
    assert point.link() is Network.link(1) and point.distance() == 10.0 and not point.polygon().isEmpty()
    for routing in point.routings():
        links = routing.getLinks()
        assert [l.id() for l in links] == [i for (i,) in rows(
            path, 'SELECT link_id FROM toll_routing_link WHERE routing_id = {} ORDER BY seq'.format(routing.id()))]
        [joint] = routing.getConns()
        assert (joint.fromLink(), joint.toLink()) == (links[0], links[1])
        assert routing.nextRoad(links[0]) is joint and routing.nextRoad(joint) is links[1]
        assert routing.contain(joint) and not routing.contain(Network.link(3))
        assert routing.calcuLength() == pytest.approx(sum(s.length() for s in links + [joint]))
        assert routing.tollDeciPointId() == point.id()
        assert Network.lane(rows(path, 'SELECT lane_id FROM toll_lane WHERE id = {}'.format(
            routing.tollLaneId()))[0][0]).link() is links[-1]

    [region] = Facilities.parkingRegions()
    assert (region.id(), region.name()) == rows(path, 'SELECT id, name FROM parking_region')[0]
    stalls = region.parkingStalls()
    assert [(s.id(), s.distance(), s.stallType()) for s in stalls] == rows(
        path, 'SELECT id, location, stall_type FROM parking_stall ORDER BY seq')
    assert all(s.parkingRegion() is region and s.parkingRegionId() == region.id() for s in stalls)
    assert not any(s.isUsed() or s.isPreUsed() for s in stalls)
    dyna = region.dynaParkingRegion()
    assert [(s.parkingRegionID, s.location) for s in dyna.parkingStalls] == [(region.id(), s.distance()) for s in stalls]
    assert not region.polygon().isEmpty()
    [parking_point] = Facilities.parkingDecisionPoints()
    [parking_routing] = parking_point.routings()
    assert parking_routing.parkingRegionId() == region.id() and parking_routing.getLinks()[0] is parking_point.link()


def test_changes_that_the_network_holds_are_saved_and_the_others_refused(tmp_path):
    open_crossroads()
    assert Facilities.addTollStation() == 2 and Facilities.addCarPark() == 1
    lane = Facilities.tollLanes()[0]
    point = lane.tollPoints()[0]
    assert (point.setTollType(-1), point.setTimeDisId(99), point.setEnabled(False), point.setTimeDisId(2)) == \
        (False, False, True, True)
    lane.setWorkTime(100, 50)
    lane.setName('Lane A')
    Facilities.parkingRegions()[0].setName('Garage')
    path = tmp_path / 'changed.trova'
    assert Network.save(str(path)) == ''
    assert rows(path, 'SELECT name, start_time_sec, end_time_sec FROM toll_lane WHERE id = 1') == [('Lane A', 0, 999999)]
    assert rows(path, 'SELECT enabled, time_dis_id, toll_type FROM toll_point WHERE id = {}'.format(point.id())) == [
        (0, 2, 0)]
    assert rows(path, 'SELECT name FROM parking_region') == [('Garage',)]


def test_distributions_given_to_decision_points_are_kept_in_the_file_and_bad_ones_refused(tmp_path):
    open_crossroads()
    Facilities.addTollStation()
    Facilities.addCarPark()
    [toll_point] = Facilities.tollDecisionPoints()
    first, second = toll_point.routings()
    window = Online.TollStation.DynaRoutingDisTollInfo()
    window.startTime, window.endTime = 0, 3600
    shares = Online.TollStation.DynaVehicleTollDisInfo()
    shares.list = [detail(first.id(), first.tollLaneId(), 0.8), detail(second.id(), second.tollLaneId(), 0.2)]
    window.vehicleDisInfoList = [shares]
    info = Online.TollStation.DynaTollDisInfo()
    info.disTollInfoList = [window]
    assert toll_point.updateTollDisInfoList([info]) is None
    [kept] = toll_point.tollDisInfoList()
    assert kept.pIRouting is None
    assert [(d.tollRoutingID, d.prop) for d in kept.disTollInfoList[0].vehicleDisInfoList[0].list] == [
        (first.id(), 0.8), (second.id(), 0.2)]
    # A share of a routing the point does not have changes nothing.
    shares.list = [detail(99, 0, 1.0)]
    window.vehicleDisInfoList = [shares]
    info.disTollInfoList = [window]
    toll_point.updateTollDisInfoList([info])
    assert len(toll_point.tollDisInfoList()[0].disTollInfoList[0].vehicleDisInfoList[0].list) == 2

    [parking_point] = Facilities.parkingDecisionPoints()
    [parking_routing] = parking_point.routings()
    park = Online.ParkingLot.DynaParkRegionVehicleDisDetail()
    park.parkingRoutingID, park.parkingRegionID, park.prop = parking_routing.id(), parking_routing.parkingRegionId(), 0.5
    parking_window = Online.ParkingLot.DynaRoutingDisVehicleInfo()
    parking_window.startTime, parking_window.endTime = 0, 600
    parking_window.vehicleDisDetailList = [park]
    parking_info = Online.ParkingLot.DynaParkDisInfo()
    parking_info.disVehiclsInfoList = [parking_window]
    assert parking_point.updateParkDisInfo([parking_info]) is True
    parking_window.endTime = -5
    parking_info.disVehiclsInfoList = [parking_window]
    assert parking_point.updateParkDisInfo([parking_info]) is False
    assert parking_point.parkDisInfoList()[0].disVehiclsInfoList[0].endTime == 600

    path = tmp_path / 'shares.trova'
    assert Network.save(str(path)) == ''
    assert [point for point, in rows(path, 'SELECT decision_point_id FROM toll_distribution')] == [toll_point.id()]
    assert [point for point, in rows(path, 'SELECT decision_point_id FROM parking_distribution')] == [
        parking_point.id()]
    assert Network.open(str(path)) == ''
    [again] = Facilities.parkingDecisionPoints()[0].parkDisInfoList()
    assert again.disVehiclsInfoList[0].vehicleDisDetailList[0].prop == 0.5


def detail(routing, lane, prop):
    share = Online.TollStation.DynaVehicleTollDisDetail()
    share.tollRoutingID, share.tollLaneID, share.prop = routing, lane, prop
    return share


def test_stalls_answer_from_the_run(tmp_path):
    """The car park of the sample fills: a stall is pre-used while a vehicle
    is bound for it, used while one stands in it, never both."""
    path = write_crossroads(tmp_path / 'park.trova', '--car-park', '--flow', '600')
    assert Run.startFile(str(path)) == ''
    [region] = Facilities.runParkingRegions()
    stalls = region.parkingStalls()
    seen = set()
    for _ in range(300):
        assert Run.step(10)
        states = [(s.isPreUsed(), s.isUsed()) for s in stalls]
        assert (True, True) not in states
        seen.update(states)
    Run.end()
    assert seen == {(False, False), (True, False), (False, True)}
