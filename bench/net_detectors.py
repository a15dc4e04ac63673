#!/usr/bin/python3
"""The cost of making detectors through the network interface: 10,000
collectors made with createVehiCollectorOnLink and the network saved,
against trova-sample-net writing the same collectors into the same network
in C++ (its --collectors option), the floor (the aim: within 3x).

The network is the sample crossroads. The script's run opens it in the
reference host (built around no plug-in), makes the collectors between
beginImportData() and endImportData(), spread over the lanes as the tool
spreads them, and saves; the tool's run builds, fills and saves it in one
process. The script's run is timed from the start of the making to the end
of the save. The floor is what the collectors add to a run of the tool (a
run with them less one without, which has the same process start, build and
save of the roads) plus the host's save of the network without them, so
that both sides write the whole network once. The runs alternate, the best
of each is kept, and the two saved networks are checked to hold the same
collectors. Run it through scripts/bench.sh net_detectors, which builds
first."""

import subprocess
import tempfile
import time
from pathlib import Path

import trovaauto

COLLECTORS = 10000
ROUNDS = 7
SAMPLE_TOOL = Path(trovaauto.__file__).parent / 'trova-sample-net'


def spread(net, count):
    """The lanes and distances the tool gives the collectors."""
    lanes = [lane for link in net.links() for lane in link.lanes()]
    rounds = (count + len(lanes) - 1) // len(lanes)
    return [(lanes[k % len(lanes)], lanes[k % len(lanes)].length() * (k // len(lanes) + 0.5) / rounds)
            for k in range(count)]


def through_the_interface(net, base, path):
    """Seconds to make the collectors and save; the places made."""
    path.write_bytes(base.read_bytes())
    net.openNetFle(str(path))
    places_to_make = spread(net, COLLECTORS)
    began = time.perf_counter()
    net.beginImportData()
    for lane, distance in places_to_make:
        net.createVehiCollectorOnLink(lane, distance)
    net.endImportData()
    assert net.saveRoadNet()
    took = time.perf_counter() - began
    return took, places(net)


def saving_alone(net, base, path):
    """Seconds the host takes to save the network without the collectors."""
    path.write_bytes(base.read_bytes())
    net.openNetFle(str(path))
    began = time.perf_counter()
    assert net.saveRoadNet()
    return time.perf_counter() - began


def through_the_tool(path):
    """Seconds the tool takes to build the network with the collectors and save it."""
    began = time.perf_counter()
    subprocess.run([str(SAMPLE_TOOL), '--force', '--collectors', str(COLLECTORS), 'crossroads', str(path)],
                   check=True, capture_output=True)
    return time.perf_counter() - began


def through_the_tool_empty(path):
    """Seconds the tool takes for the network alone: its process, build and save."""
    began = time.perf_counter()
    subprocess.run([str(SAMPLE_TOOL), '--force', 'crossroads', str(path)], check=True, capture_output=True)
    return time.perf_counter() - began


def places(net):
    return [(c.lane().id(), round(c.distToStart(), 6)) for c in net.vehiInfoCollectors()]


def main():
    factory = trovaauto.CorvexFactory()
    factory.build(None, {'showWindow': False})
    net = trovaauto.corvexIFace().netInterface()
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        base = folder / 'base.trova'
        subprocess.run([str(SAMPLE_TOOL), 'crossroads', str(base)], check=True, capture_output=True)
        best = {'script': float('inf'), 'tool': float('inf'), 'empty': float('inf'), 'saving': float('inf')}
        for round_number in range(ROUNDS):
            took, made = through_the_interface(net, base, folder / 'script-{}.trova'.format(round_number))
            for name, seconds in [('script', took), ('tool', through_the_tool(folder / 'tool.trova')),
                                  ('empty', through_the_tool_empty(folder / 'empty.trova')),
                                  ('saving', saving_alone(net, base, folder / 'saved.trova'))]:
                best[name] = min(best[name], seconds)
        script, tool, empty, saving = best['script'], best['tool'], best['empty'], best['saving']
        net.openNetFle(str(folder / 'tool.trova'))
        assert places(net) == made and len(made) == COLLECTORS
        floor = tool - empty + saving
        print('{} collectors made and saved: NetInterface {:.1f} ms; floor {:.1f} ms (trova-sample-net {:.1f} ms, '
              '{:.1f} ms without collectors; the host saves the network without them in {:.1f} ms): {:.2f}x'.format(
                  COLLECTORS, script * 1e3, floor * 1e3, tool * 1e3, empty * 1e3, saving * 1e3, script / floor))


if __name__ == '__main__':
    main()
