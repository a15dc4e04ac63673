#!/usr/bin/python3
"""scene.items() over 10,000 host pedestrian regions (their Python objects
made by a first call and kept), against the same call over 10,000 plain
PySide2 graphics items, the floor, in the same run. The aim: within 2x.

The host's regions carry their size dots as child items (33,750 items in
all), and Qt orders a tree of items far more slowly than a flat list. So
the run also times plain items in the same tree (each plain item with as
many plain children as its region has dots): that ratio is the binding's
own cost per item. Times are per item, for 10,000 items.

Run it through scripts/bench.sh pedestrian_items, which builds first."""

import statistics
import timeit

from PySide2.QtWidgets import QApplication, QGraphicsEllipseItem, QGraphicsPathItem, QGraphicsRectItem, QGraphicsScene

import trovaauto  # noqa: F401 (the regions' types)
import trovaprobe

COUNT = 10_000
REPEATS = 7
KINDS = ('rectangle', 'ellipse', 'triangle', 'polygon', 'fan', 'crosswalk', 'sidewalk', 'stair')


def items_time(scene):
    """The time of scene.items() for COUNT of its items."""
    made = scene.items()  # the Python objects, made once and kept
    return statistics.median(timeit.repeat(scene.items, number=5, repeat=REPEATS)) / 5 * COUNT / len(made)


def main():
    app = QApplication.instance() or QApplication([])  # noqa: F841 (items need it)
    regions, plain, tree = QGraphicsScene(), QGraphicsScene(), QGraphicsScene()
    for i in range(COUNT):
        region = trovaprobe.ProbePedestrianItems.newRegion(KINDS[i % len(KINDS)])
        regions.addItem(region)
        plain.addItem(QGraphicsRectItem(0, 0, 10, 5))
        parent = QGraphicsPathItem()
        for _ in region.childItems():
            QGraphicsEllipseItem(parent).setVisible(False)
        tree.addItem(parent)
    region_time, floor, tree_time = items_time(regions), items_time(plain), items_time(tree)
    print('scene.items(), per {} items:'.format(COUNT))
    print('  host regions and their dots ({} items): {:.2f} ms'.format(len(regions.items()), region_time * 1e3))
    print('  plain items, flat (the floor):         {:.2f} ms'.format(floor * 1e3))
    print('  plain items in the regions\' tree:      {:.2f} ms'.format(tree_time * 1e3))
    print('ratio to the floor: {:.2f}x (aim: within 2x)'.format(region_time / floor))
    print('ratio to plain items in the same tree: {:.2f}x'.format(region_time / tree_time))


if __name__ == '__main__':
    main()
