"""Turning flows and emissions through the network interface over a
running reference host: flow time intervals, the input flow of each
junction turning, the flow parameters, the flows a headless run realises,
the emissions configuration and the emissions per link and interval; all
kept with the network when it is saved."""

import pytest
from PySide2.QtCore import QPointF

import trovaauto
from network_host import write_sample
from plugin_host import network_fixtures

# Buses leave every minute for the first ten minutes.
BUS_EVERY = 60
BUSES_UNTIL = 600


host, net = network_fixtures('flows.trova')


def make_fork(net, buses=True):
    """A link that forks east and south at one junction; buses run west to
    east. The junction, its turnings by name and the links."""
    west = net.createLink([QPointF(0, 0), QPointF(200, 0)], 1, 'west')
    east = net.createLink([QPointF(230, 0), QPointF(430, 0)], 1, 'east')
    south = net.createLink([QPointF(225, 20), QPointF(300, 200)], 1, 'south')
    net.createConnector(west.id(), east.id(), [0], [0], 'west-east')
    net.createConnector(west.id(), south.id(), [0], [0], 'west-south')
    if buses:
        line = net.createBusLine([west, east])
        line.setDispatchFreq(BUS_EVERY)
        line.setDispatchEndTime(BUSES_UNTIL)
    [junction] = net.getAllJunctions()
    turnings = {info.toLink.name(): info for info in junction.getAllTurningInfo()}
    return junction, turnings, (west, east, south)


def reopen(net):
    assert net.saveRoadNet()
    net.openNetFle(net.netFilePath())


def interval_times(intervals):
    return [(i.timeId, i.startTime, i.endTime) for i in intervals]


def test_flow_time_intervals_added_changed_deleted_and_kept(net):
    first, second = net.addFlowTimeInterval(), net.addFlowTimeInterval()
    assert interval_times([first, second]) == [(1, 0, 900), (2, 900, 1800)]
    first.endTime = 5
    assert interval_times(net.getFlowTimeIntervals()) == [(1, 0, 900), (2, 900, 1800)]
    # (id, start, end) asked -> the interval afterwards
    for asked, answer in [((2, 900, 1200), (2, 900, 1200)),
                          ((2, -1, 1200), (2, 900, 1200)),
                          ((2, 1300, 1300), (2, 900, 1200)),
                          ((2, 800, 1000), (2, 900, 1200)),
                          ((1, 0, 900), (1, 0, 900)),
                          ((9, 0, 10), (0, 0, 0)),
                          ((2, 2000, 2600), (2, 2000, 2600))]:
        assert interval_times([net.updateFlowTimeInterval(*asked)]) == [answer], asked
    assert interval_times([net.addFlowTimeInterval()]) == [(3, 2600, 3500)]
    reopen(net)
    assert interval_times(net.getFlowTimeIntervals()) == [(1, 0, 900), (2, 2000, 2600), (3, 2600, 3500)]
    assert net.deleteFlowTimeInterval(2) and not net.deleteFlowTimeInterval(2)
    assert interval_times(net.getFlowTimeIntervals()) == [(1, 0, 900), (3, 2600, 3500)]


def test_turning_inputs_checked_listed_and_kept(net):
    junction, turnings, _ = make_fork(net, buses=False)
    interval = net.addFlowTimeInterval()
    east, south = turnings['east'].turningId, turnings['south'].turningId
    jid = junction.getId()
    for args in [(99, jid, east, 100), (interval.timeId, 999, east, 100), (interval.timeId, jid, 999, 100),
                 (interval.timeId, jid, 0, 100), (interval.timeId, jid, east, -1),
                 (interval.timeId, jid, east, 100001)]:
        assert not net.updateFlow(*args), args
    assert net.updateFlow(interval.timeId, jid, east, 300) and net.updateFlow(interval.timeId, jid, east, 320)
    assert net.updateFlow(interval.timeId, jid, south, 80)
    for args, kept in [((0.5, 0.15, 4.0, 20), True), ((0.0, 0.15, 4.0, 20), False), ((1.0, -0.1, 4.0, 20), False),
                       ((1.0, 0.15, float('nan'), 20), False), ((1.0, 0.15, 4.0, 0), False)]:
        assert net.updateFlowAlgorithmParams(*args) is kept, args
    later = net.addFlowTimeInterval()
    reopen(net)
    junction = net.findJunction(jid)
    flows = net.getJunctionFlows(jid)
    assert [(f.flowTimeInterval.timeId, f.turningBaseInfo.toLink.name(), f.inputFlowValue, f.realFlow)
            for f in flows] == [(interval.timeId, 'east', 320, 0), (interval.timeId, 'south', 80, 0),
                                (later.timeId, 'east', 0, 0), (later.timeId, 'south', 0, 0)]
    assert all(f.pJunction is junction for f in flows)
    assert net.netAttrs().otherAttrs()['corvexFlows']['algorithm'] == {
        'theta': 0.5, 'bpra': 0.15, 'bprb': 4.0, 'maxIterateNum': 20}
    # Deleting an interval takes its inputs along.
    assert net.deleteFlowTimeInterval(interval.timeId)
    assert [f.inputFlowValue for f in net.getJunctionFlows(jid)] == [0, 0]
    assert net.getJunctionFlows(999) == []


def test_calculated_flows_are_what_a_run_realised(net):
    assert net.calculateFlows() == {}
    junction, turnings, _ = make_fork(net)
    busy, calm = net.addFlowTimeInterval(), net.addFlowTimeInterval()
    jid = junction.getId()
    assert net.updateFlow(busy.timeId, jid, turnings['east'].turningId, 50)
    assert net.updateFlow(calm.timeId, jid, turnings['south'].turningId, 10)
    flows = net.calculateFlows()
    assert list(flows) == [jid]
    realised = {(f.flowTimeInterval.timeId, f.turningBaseInfo.toLink.name()): (f.inputFlowValue, f.realFlow,
                                                                               f.relativeError)
                for f in flows[jid]}
    # Every bus of the first ten minutes turned east in the first quarter
    # hour; as vehicles per hour that is four times their count.
    buses = BUSES_UNTIL // BUS_EVERY
    input_east, real_east, error_east = realised[(busy.timeId, 'east')]
    assert real_east in (4 * buses, 4 * (buses + 1))
    assert error_east == pytest.approx(abs(real_east - 50) / 50)
    assert realised[(busy.timeId, 'south')] == (0, 0, 0)
    assert realised[(calm.timeId, 'east')] == (0, 0, 0)
    assert realised[(calm.timeId, 'south')] == (10, 0, 1.0)
    reopen(net)
    assert [(f.realFlow, f.relativeError) for f in net.getJunctionFlows(jid)] == [
        (real_east, error_east), (0, 0), (0, 0), (0, 1.0)]


# The West approach's turnings (by exit) -> the vehicles an hour asked of
# them; the other approaches ask for nothing.
ASKED = {'North exit': 60, 'East exit': 360, 'South exit': 180}


def test_calculated_flows_assign_the_inputs_to_routings(host, tmp_path):
    net = host.root.netInterface()
    path = write_sample(tmp_path / 'assigned.trova', 'crossroads', '--flow', '600')
    net.openNetFle(str(path))
    assert net.updateFlowAlgorithmParams(0.5, 0.15, 4.0, 50)
    net.buildAndApplyPaths(1)
    approach = next(link for link in net.links() if link.name() == 'West approach')
    point = next(p for p in net.decisionPoints() if p.link() is approach)
    others = [p for p in net.decisionPoints() if p is not point]
    before = [[r.currRatio() for r in p.routings()] for p in others]
    interval = net.addFlowTimeInterval()
    [junction] = net.getAllJunctions()
    turnings = {info.toLink.name(): info.turningId for info in junction.getAllTurningInfo()
                if info.fromLink is approach}
    for exit_name, asked in ASKED.items():
        assert net.updateFlow(interval.timeId, junction.getId(), turnings[exit_name], asked)
    flows = net.calculateFlows()[junction.getId()]
    ratios = {r.getLinks()[-1].name(): r.currRatio() for r in point.routings()}
    total = sum(ASKED.values())
    assert ratios == pytest.approx({name: asked / total for name, asked in ASKED.items()}, rel=1e-3)
    assert [[r.currRatio() for r in p.routings()] for p in others] == before, 'no traffic asked there'
    realised = {f.turningBaseInfo.toLink.name(): f for f in flows if f.turningBaseInfo.fromLink is approach}
    for exit_name, asked in ASKED.items():
        assert realised[exit_name].inputFlowValue == asked
        # At these flows the junction is saturated and vehicles wait for
        # their turning's lane: each turning passes fewer than it asked.
        assert realised[exit_name].relativeError < 0.6, (exit_name, realised[exit_name].realFlow)
    assert realised['East exit'].realFlow > realised['South exit'].realFlow > realised['North exit'].realFlow
    point_id = point.id()
    assert net.saveRoadNet()
    net.openNetFle(str(path))
    assert {r.getLinks()[-1].name(): r.currRatio() for r in net.findDecisionPoint(point_id).routings()} == \
        pytest.approx(ratios)


def test_theta_splits_the_traffic_between_routings_of_one_turning(net):
    """Two ways from the same turning to the same exit, one about 150 m
    longer: the logit share of the shorter grows with theta."""
    west = net.createLink([QPointF(0, 0), QPointF(100, 0)], 1, 'west')
    mid = net.createLink([QPointF(130, 0), QPointF(200, 0)], 1, 'mid')
    short = net.createLink([QPointF(230, 0), QPointF(330, 0)], 1, 'short')
    up = net.createLink([QPointF(210, -20), QPointF(260, -100)], 1, 'up')
    across = net.createLink([QPointF(270, -100), QPointF(345, -20)], 1, 'across')
    exit_link = net.createLink([QPointF(360, 0), QPointF(460, 0)], 1, 'exit')
    for a, b in [(west, mid), (mid, short), (mid, up), (up, across), (short, exit_link), (across, exit_link)]:
        assert net.createConnector(a.id(), b.id(), [0], [0])
    point = net.createDecisionPoint(west, 10.0, 'split')
    direct = net.createDeciRouting(point, [west, mid, short, exit_link])
    detour = net.createDeciRouting(point, [west, mid, up, across, exit_link])
    interval = net.addFlowTimeInterval()
    junction = next(j for j in net.getAllJunctions() if west in j.getJunctionLinks())
    turning = next(t.turningId for t in junction.getAllTurningInfo() if t.fromLink is west)
    assert net.updateFlow(interval.timeId, junction.getId(), turning, 600)
    shares = []
    for theta in [0.01, 1.0, 100.0]:
        assert net.updateFlowAlgorithmParams(theta, 0.15, 4.0, 20)
        assert net.calculateFlows() == {}, 'no traffic to run'
        assert direct.currRatio() + detour.currRatio() == pytest.approx(1)
        shares.append(direct.currRatio())
    assert shares[0] == pytest.approx(0.5, abs=0.01) and shares[0] < shares[1] < shares[2]
    assert shares[2] > 0.99


def test_the_emissions_configuration_is_checked_and_kept(net):
    default = {'intervalSec': 300, 'pollutants': ['CO2', 'NOx', 'CO', 'PM']}
    assert net.getEmissionsConfig() == default
    for change in [{'intervalSec': 0}, {'intervalSec': 'fast'}, {'pollutants': ['CO2', 'SO2']},
                   {'pollutants': 'CO2'}, {'colour': 'red'}, {'intervalSec': 60, 'unknown': 1}]:
        assert not net.updateEmissionsConfig(change), change
    assert net.getEmissionsConfig() == default
    assert net.updateEmissionsConfig({}) and net.updateEmissionsConfig({'intervalSec': 120})
    assert net.updateEmissionsConfig({'pollutants': ['NOx', 'CO2']})
    reopen(net)
    assert net.getEmissionsConfig() == {'intervalSec': 120, 'pollutants': ['NOx', 'CO2']}


def test_emissions_per_link_and_interval_of_a_run(net):
    _, _, (west, east, south) = make_fork(net)
    assert net.updateEmissionsConfig({'intervalSec': 600, 'pollutants': ['CO2', 'NOx']})
    emissions = net.getEmissions('')
    assert sorted(emissions) == ['CO2', 'NOx']
    co2 = emissions['CO2']
    assert sorted(co2) == sorted([west.id(), east.id()])
    # The run lasts the network's hour: six intervals of ten minutes.
    assert [p.x() for p in co2[west.id()]] == [0, 600, 1200, 1800, 2400, 3000]
    assert co2[west.id()][0].y() > 0 and co2[west.id()][-1].y() == 0
    assert emissions['NOx'][east.id()][0].y() < co2[east.id()][0].y()
    assert net.getEmissions('NOx') == {'NOx': emissions['NOx']}
    assert net.getEmissions('PM') == {} and net.getEmissions('dust') == {}
    heat = net.getEmissionsHeatMapData(30)
    assert (heat['time'], heat['intervalSec']) == (0, 600)
    by_link = {entry['id']: entry for entry in heat['links']}
    assert by_link[west.id()]['CO2'] == pytest.approx(co2[west.id()][0].y())
    assert (by_link[west.id()]['x'], by_link[west.id()]['y']) == (100, 0)
    assert set(by_link[east.id()]) == {'id', 'x', 'y', 'CO2', 'NOx'}
    for outside in [-1, 3600, 10 ** 6]:
        assert net.getEmissionsHeatMapData(outside) == {}


def test_a_network_without_traffic_has_no_flows_or_emissions(net):
    make_fork(net, buses=False)
    net.addFlowTimeInterval()
    assert net.calculateFlows() == {}
    assert net.getEmissions('CO2') == {} and net.getEmissionsHeatMapData(0) == {}


def test_decision_points_reset_to_even_shares(net):
    _, _, (west, east, south) = make_fork(net, buses=False)
    point = net.createDecisionPoint(west, 20.0, 'split')
    ahead, turn = net.createDeciRouting(point, [west, east]), net.createDeciRouting(point, [west, south])
    record, ratios = trovaauto._DecisionPoint(), []
    record.deciPointID, record.deciPointName, record.X, record.Y = point.id(), 'split', 20, 0
    for routing, share in [(ahead, 0.1), (turn, 0.9)]:
        ratio = trovaauto._RoutingFLowRatio()
        ratio.routingID, ratio.ratio = routing.id(), share
        ratios.append(ratio)
    assert net.updateDecipointPoint(record, ratios) is point
    lone = net.createRouting([west, east])
    net.reSetDeciPoint()
    assert (ahead.currRatio(), turn.currRatio(), lone.currRatio()) == (0.5, 0.5, 1.0)
    point_id = point.id()
    reopen(net)
    assert [r.currRatio() for r in net.findDecisionPoint(point_id).routings()] == [0.5, 0.5]
