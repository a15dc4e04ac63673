"""The test site that examples/test_site.py builds through the network
interface: made from an empty file, saved, read back and run headless by
the program itself; then opened in a host like the product's, where its
scene is in the scene library and a preview run of the scene takes the
ego vehicle through the signalised crossing while its pedestrians
walk."""

import time

import pytest

from network_host import run_example
from plugin_host import network_fixtures, settle

SCENE = '穿越路口'
# The west road's lanes end 15 m before the crossing's middle at (0, 0).
STOP_LINE_X = -15.0

host, net = network_fixtures('unused.trova')


@pytest.fixture(scope='module')
def site(tmp_path_factory):
    """The site's file and what the program printed."""
    path = tmp_path_factory.mktemp('site') / 'site.trova'
    done = run_example('test_site.py', path)
    assert done.returncode == 0, done.stderr
    return path, done.stdout.splitlines()


def test_the_program_builds_saves_reads_and_runs_the_site(site):
    path, lines = site
    assert lines[:6] == ['测试场: 4 links, 2 connectors',
                         '  plan 全天 of 60 s, phases 南北 (2 lamps), 东西 (2 lamps)',
                         '  4 collectors, 4 queue counters',
                         '  road-work zone 东侧施工: 50 m at 30 km/h',
                         '  2 pedestrian areas, a crosswalk with lamps 人行北, 人行南, 1 pedestrian path',
                         '  scene {}: ego route 主车 with 3 waypoints, 6 routes'.format(SCENE)]
    counts = [int(line.split()[-2]) for line in lines if line.startswith('  collector ')]
    queues = [float(line.split()[-2]) for line in lines if line.startswith('  queue counter ')]
    # The buses of both roads passed the collectors and queued at red.
    assert len(counts) == 4 and sum(counts) > 0 and len(queues) == 4 and max(queues) > 0
    before = path.read_bytes()
    again = run_example('test_site.py', path, timeout=120)
    assert again.returncode != 0 and 'is it there already' in again.stderr
    assert path.read_bytes() == before


def ego_and_west_lamps(snapshot, west_lamps):
    """The ego vehicle's (x, y, speed) or None, and the west lamps' colours."""
    egos = [(v['x'], v['y'], v['speed']) for v in snapshot['vehicleItems'] if v['trovaAutoVehicleRole'] == 'ego']
    colours = {item['color'] for item in snapshot['signalItems'] if item['id'] in west_lamps}
    return (egos[0] if egos else None), colours


def test_the_product_opens_the_site_and_its_scene_runs_through_the_crossing(site, host):
    path, _ = site
    net = host.root.netInterface()
    net.openNetFle(str(path))
    assert net.netFilePath() == str(path)
    [plan] = net.signalPlans()
    assert [p.phaseName() for p in plan.phases()] == ['南北', '东西']
    assert len(net.vehiInfoCollectors()) == 4 and [z.name() for z in net.roadWorkZones()] == ['东侧施工']
    [scene] = net.allAutoFragmentScenes()
    ego_route = scene.executiveSingleRouting()
    assert [w.desiredSpeed() for w in ego_route.waypoints()] == [40.0, 20.0, 40.0]
    # The workbench reads the library from the host's snapshot.
    [item] = host.window.trovaAutoWorkspaceSnapshot()['fragmentSceneItems']
    assert (item['name'], item['participantCount']) == (SCENE, 6)
    [crosswalk] = net.pedestrianCrossWalkRegions()
    lamps = [lamp for lamp in net.crosswalkSignalLamps() if lamp.getICrossWalk() is crosswalk]
    assert len(lamps) == 2 and len(net.pedestrianPaths()) == 1

    west_lamps = {lamp.id() for lamp in plan.phases()[1].signalLamps()}
    started = host.command('sim.preview.start', mode='preview', selectedSceneId=item['id'], simulationMultiplier=20,
                           egoAssignments=[{'fragmentSceneId': scene.id(), 'routingId': ego_route.id(),
                                            'externalEgoId': -1}])
    assert started['success'], started['message']
    seen, walking = [], 0
    try:
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not (seen and seen[-1][0] and seen[-1][0][0] > 30):
            settle(20)
            snapshot = host.window.trovaAutoWorkspaceSnapshot()
            seen.append(ego_and_west_lamps(snapshot, west_lamps))
            walking = max(walking, snapshot['pedestrianRunningCount'])
    finally:
        host.command('sim.stop')
    # The ego vehicle reaches the crossing while its lamps are red (the
    # north-south phase comes first), waits at the stop line and crosses
    # at green.
    assert any(ego and ego[2] < 0.1 and STOP_LINE_X - 60 < ego[0] < STOP_LINE_X and colours == {'red'}
               for ego, colours in seen), 'the ego vehicle waited at red'
    past = [colours for ego, colours in seen if ego and ego[0] > STOP_LINE_X]
    assert past and past[0] != {'red'}, 'the ego vehicle crossed the stop line after red'
    assert seen[-1][0][0] > 30 and abs(seen[-1][0][1]) < 5, 'the ego vehicle crossed on its road'
    assert {'green'} in [colours for ego, colours in seen]
    assert walking == 4, "the scene's pedestrians walked"
