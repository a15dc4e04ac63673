"""The status records of a run's vehicles (SimuInterface.getVehisStatus):
each says what its vehicle's own object says at the same step, while the
run goes and, from its last frame, once it has ended."""

import pytest
from PySide2.QtGui import QColor

import trovaauto
from network_host import write_crossroads
from plugin_host import BuiltHost, SimulatorPlugin, settle, until

RED = '#ff0000'


def what_the_vehicle_says(vehicle):
    driving = vehicle.vehicleDriving()
    return {'vehiType': vehicle.vehicleTypeCode(), 'startLinkId': vehicle.startLink().id(),
            'startSimuTime': vehicle.startSimuTime(), 'mrRoadId': vehicle.roadId(),
            'mrLaneNumber': driving.laneNumber(), 'roadType': 'Link' if vehicle.roadIsLink() else 'LaneConnector',
            'mrDistToLaneEnd': round(driving.distToEndpoint(), 6),
            'mrDrivDistance': round(driving.getVehiDrivDistance(), 6)}


def what_the_record_says(status):
    return {name: round(getattr(status, name), 6) if isinstance(getattr(status, name), float)
            else getattr(status, name) for name in ('vehiType', 'startLinkId', 'startSimuTime', 'mrRoadId',
                                                    'mrLaneNumber', 'roadType', 'mrDistToLaneEnd', 'mrDrivDistance')}


class Parkings(trovaauto.CustomerSimulator):
    """Notes each vehicle that pulls into a stall, as often as it does; at
    the first step after one has pulled out again (the car park lies by
    the network's exit, so it leaves soon), what the records and the
    vehicles say, read on the run's thread between two steps."""

    def __init__(self):
        super().__init__()
        self.parked = {}
        self.seen = None

    def beforeParking(self, vehicle):
        self.parked[vehicle.id()] = self.parked.get(vehicle.id(), 0) + 1

    def afterOneStep(self):
        simu = trovaauto.corvexIFace().simuInterface()
        if self.seen is not None or not any(simu.getVehicle(i) for i in self.parked):
            return
        self.seen = [(what_the_record_says(s), what_the_vehicle_says(simu.getVehicle(s.vehiId)), s.mrParkingCount,
                      self.parked.get(s.vehiId, 0), s.mColor.isValid()) for s in simu.getVehisStatus()]


@pytest.fixture(scope='module')
def run(tmp_path_factory):
    """A paused run of a crossroads with a car park whose stalls have seen
    vehicles come and go: its simulation interface and the plug-in's notes."""
    network = write_crossroads(tmp_path_factory.mktemp('status') / 'park.trova', '--flow', '1800', '--plan',
                               '--car-park')
    parkings = Parkings()
    host = BuiltHost(SimulatorPlugin(parkings), netFile=str(network))
    simu = host.root.simuInterface()
    simu.setAcceMultiples(1000)
    simu.startSimu()
    assert until(lambda: parkings.seen is not None, 120)
    simu.pauseSimu()
    settle()
    yield simu, parkings
    simu.stopSimu()
    host.end()


def test_status_records_say_what_each_vehicle_says(run):
    _, parkings = run
    assert len(parkings.seen) > 20
    for record, vehicle, parking_count, times_parked, coloured in parkings.seen:
        assert record == vehicle
        assert parking_count == times_parked
        assert coloured
    # Not every vehicle is on lane 0 at its lane's end, nor set off at 0.
    records = [record for record, *_ in parkings.seen]
    assert len({r['mrLaneNumber'] for r in records}) > 1
    assert len({round(r['mrDistToLaneEnd']) for r in records}) > 5
    assert all(r['startSimuTime'] > 0 for r in records)
    assert max(parking_count for _, _, parking_count, *_ in parkings.seen) >= 1


def test_a_colour_given_to_a_vehicle_is_its_records(run, capfd):
    simu, _ = run
    first, second = simu.getVehisStatus()[:2]
    simu.getVehicle(first.vehiId).setColor(RED)
    simu.stepSimu()
    capfd.readouterr()
    # A record's colour lives as long as the record.
    statuses = {s.vehiId: s for s in simu.getVehisStatus()}
    assert capfd.readouterr().err == ''
    assert statuses[first.vehiId].mColor == QColor(RED)
    assert statuses[second.vehiId].mColor.isValid() and statuses[second.vehiId].mColor != QColor(RED)


def test_once_the_run_has_ended_its_last_step_is_told_from_the_network(run):
    simu, _ = run
    running = {s.vehiId: s for s in simu.getVehisStatus()}
    lane_lengths = {vehicle_id: simu.getVehicle(vehicle_id).laneObj().length() for vehicle_id in running}
    simu.stopSimu()
    settle()
    ended = {s.vehiId: s for s in simu.getVehisStatus()}
    # The frame holds the parked vehicles too.
    assert set(running) <= set(ended)
    for vehicle_id, before in running.items():
        after = ended[vehicle_id]
        assert (after.mrLaneNumber, after.mrRoadId, after.roadType) == \
            (before.mrLaneNumber, before.mrRoadId, before.roadType)
        # A vehicle whose middle has not reached its lane yet stands at the
        # lane's start in the frame.
        assert after.mrDistToLaneEnd == pytest.approx(min(before.mrDistToLaneEnd, lane_lengths[vehicle_id]), abs=0.5)
