"""Runs of the reference simulation that the probe makes for the tests,
and what the tests read of them.

A crossroads sample (links 1 to 8: 1, 3, 5, 7 lead into the junction, each
of two lanes, 150 m long) with flows on the links that lead in; or a
crossroads of long arms where only the vehicles a test puts on it drive."""

import pytest

import trovaauto
import trovaprobe

Run = trovaprobe.ProbeSimulation
Metric = trovaauto.Metric


@pytest.fixture
def busy_run():
    """The crossroads with 1200 vehicles an hour on each link that leads in,
    after 60 s."""
    assert Run.start('crossroads', 1200.0) == ''
    Run.step(600)
    yield Run
    Run.end()


@pytest.fixture
def quiet_run():
    """A crossroads of 500 m arms (link 1 leads in, lanes 1 and 2, from
    the right), with nothing on it yet."""
    assert Run.startCrossroads(500.0) == ''
    yield Run
    Run.end()


def put(run, lane_id, position, speed=10.0):
    """A car on that lane, its front that far along, published by a step;
    its vehicle object."""
    vehicle_id = run.insertVehicle(lane_id, position, speed)
    assert vehicle_id
    run.step(1)
    return run.vehicle(vehicle_id)


def lane_of(vehicle):
    """The id of the lane or lane connector the vehicle is on."""
    return vehicle.laneObj().id()
