"""The reference network that the probe opens for the tests (a crossroads
sample: links 1 to 8, lanes 1 to 16, connectors and lane connectors 1 to
12, one connector area), and an object of each road-network type from it."""

import trovaauto
import trovaprobe

Network = trovaprobe.ProbeNetwork


def open_crossroads():
    assert Network.openSample('crossroads')
    return Network


def host_objects():
    """One host object per type; the section and lane-object types stand
    for a link and a lane, whose methods of those types are called unbound."""
    network = open_crossroads()
    routing = network.addRouting([1, 4], 1.0)
    return {
        'ISection': network.link(1), 'ILink': network.link(1), 'IConnector': network.connector(1),
        'ILaneObject': network.lane(1), 'ILane': network.lane(1), 'ILaneConnector': network.laneConnector(1),
        'IRouting': routing, 'IConnectorArea': network.connectorAreas()[0], 'IRoadNet': network.attributes(),
    }


def call(name, target, method, *args, **kwargs):
    """Calls trovaauto.<name>.<method> on target, unbound."""
    return getattr(getattr(trovaauto, name), method)(target, *args, **kwargs)
