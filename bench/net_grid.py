#!/usr/bin/python3
"""The cost of locating a point on the network through the host's grid:
locateOnCrid(point) on a network of 100,000 links and on one of 1,000,
against constructing as many QPointF in the same loop, the floor of one
wrapped call with a point (the aim: within 3x on both).

The reference host is built around no plug-in on an empty network file;
the links (20 m, one lane, 30 m apart in rows 10 m apart) are made through
the network interface between beginImportData() and endImportData(), and
the grid is built with 25 m cells. Both loops run over the same points,
spread over the network; they alternate and the best of each is kept. Run
it through scripts/bench.sh net_grid, which builds first."""

import random
import tempfile
import time
from pathlib import Path

from PySide2.QtCore import QPointF

import trovaauto

QUERIES = 20000
ROUNDS = 5
PER_ROW = 300


def fill(net, links):
    net.beginImportData()
    for i in range(links):
        x, y = (i % PER_ROW) * 30.0, (i // PER_ROW) * 10.0
        net.createLink([QPointF(x, y), QPointF(x + 20, y)], 1)
    net.endImportData()
    net.buildNetGrid(25)


def best_time(loop, points):
    best = float('inf')
    for _ in range(ROUNDS):
        began = time.perf_counter()
        loop(points)
        best = min(best, time.perf_counter() - began)
    return best


def locate_all(net):
    def loop(points):
        for x, y in points:
            net.locateOnCrid(QPointF(x, y))
    return loop


def points_all(points):
    for x, y in points:
        QPointF(x, y)


def measure(factory, folder, links):
    net = trovaauto.corvexIFace().netInterface()
    path = str(Path(folder) / 'grid-{}.trova'.format(links))
    assert net.createEmptyNetFile(path)
    net.openNetFle(path)
    fill(net, links)
    assert net.linkCount() == links
    rows = (links + PER_ROW - 1) // PER_ROW
    width = min(links, PER_ROW) * 30.0
    generator = random.Random(1)
    points = [(generator.uniform(0, width), generator.uniform(0, rows * 10.0)) for _ in range(QUERIES)]
    found = sum(len(net.locateOnCrid(QPointF(x, y))) for x, y in points[:1000])
    located = best_time(locate_all(net), points)
    floor = best_time(points_all, points)
    print('{:7d} links: locateOnCrid {:7.3f} us, QPointF {:6.3f} us a point: {:.2f}x '
          '({:.1f} places a point)'.format(links, located / QUERIES * 1e6, floor / QUERIES * 1e6,
                                           located / floor, found / 1000))


def main():
    factory = trovaauto.CorvexFactory()
    factory.build(None, {'showWindow': False})
    with tempfile.TemporaryDirectory() as folder:
        for links in (1000, 100000):
            measure(factory, folder, links)


if __name__ == '__main__':
    main()
