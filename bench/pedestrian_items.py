#!/usr/bin/python3
"""scene.items() over 10,000 host pedestrian regions (their Python objects
made by a first call), against the same call over 10,000 plain PySide2
graphics items, the floor, in the same run. The aim: within 2x.

Run it through scripts/bench.sh pedestrian_items, which builds first."""

import statistics
import timeit

from PySide2.QtWidgets import QApplication, QGraphicsRectItem, QGraphicsScene

import trovaauto  # noqa: F401 (the regions' types)
import trovaprobe

COUNT = 10_000
REPEATS = 7
KINDS = ('rectangle', 'ellipse', 'triangle', 'polygon', 'fan', 'crosswalk', 'sidewalk', 'stair')


def items_time(scene):
    scene.items()
    return statistics.median(timeit.repeat(scene.items, number=5, repeat=REPEATS)) / 5


def main():
    app = QApplication.instance() or QApplication([])  # noqa: F841 (items need it)
    regions = QGraphicsScene()
    for i in range(COUNT):
        regions.addItem(trovaprobe.ProbePedestrianItems.newRegion(KINDS[i % len(KINDS)]))
    plain = QGraphicsScene()
    for _ in range(COUNT):
        plain.addItem(QGraphicsRectItem(0, 0, 10, 5))
    # Regions have children (dots, lamps): count the regions' own items.
    region_time = items_time(regions) * COUNT / len(regions.items())
    floor = items_time(plain)
    print('scene.items(), {} host regions: {:.2f} ms'.format(COUNT, region_time * 1e3))
    print('scene.items(), {} plain items:  {:.2f} ms'.format(COUNT, floor * 1e3))
    print('ratio: {:.2f}x (aim: within 2x)'.format(region_time / floor))


if __name__ == '__main__':
    main()
