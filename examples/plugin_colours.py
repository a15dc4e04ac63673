#!/usr/bin/python3
"""A Python plug-in that colours a network's links, and the simulator built
around it.

Usage: python3 examples/plugin_colours.py <network.trova> [SECONDS]

The plug-in draws every link in a colour of its own, labels the links with
their names, shows their centre lines and the corners of those lines, and
reports the corners the user drags. trovaauto.CorvexFactory builds the
simulator's window around it and opens the network there; closing the
window (by hand, or after SECONDS when given) unloads the plug-in and ends
the program. Run it with Debian's
/usr/bin/python3, from the source tree after ./scripts/build.sh (the module
is looked for in build/bin, or in $TROVA_BUILD_DIR/bin)."""

import os
import sys
from pathlib import Path

try:
    import trovaauto
except ImportError:
    build = Path(os.environ.get('TROVA_BUILD_DIR', Path(__file__).resolve().parents[1] / 'build'))
    sys.path.insert(0, str(build / 'bin'))
    import trovaauto

from PySide2.QtCore import QTimer
from PySide2.QtWidgets import QApplication

# Colours the links take in turn, by id.
PALETTE = [(0xe6, 0x4a, 0x19), (0x2e, 0x7d, 0x32), (0x15, 0x65, 0xc0), (0x8e, 0x24, 0xaa), (0xf9, 0xa8, 0x25)]


class ColouredLinks(trovaauto.PyCustomerNet):
    """The network callbacks: what the host asks while it draws the network
    and after the user dragged a link's corner."""

    def linkBrushColor(self, linkId, color):
        # The colour is the host's own object: setting it in place colours
        # the link.
        color.setRgb(*PALETTE[linkId % len(PALETTE)])
        return True

    def isDrawLinkCenterLine(self, linkId):
        return True

    def isDrawLinkCorner(self, linkId):
        return True

    def ref_labelNameAndFont(self, itemType, itemId, ref_outPropName, ref_outFontSize):
        # Holders carry values back to the host: the label shows the link's
        # name in letters 4 m high.
        ref_outPropName.value = int(trovaauto.Name)
        ref_outFontSize.value = 4.0

    def afterLinkVertexMove(self, pILink, vertexIndex, pressPoint, releasePoint):
        print('link {} corner {} moved from ({:.1f}, {:.1f}) to ({:.1f}, {:.1f})'.format(
            pILink.id(), vertexIndex, pressPoint.x(), pressPoint.y(), releasePoint.x(), releasePoint.y()))


class ColourPlugin(trovaauto.TrovaPlugin):
    def __init__(self):
        super().__init__('linkColours', 'Draws every link in a colour of its own', 'examples', '1.0')
        # The callback object lives as long as the plug-in.
        self.net = ColouredLinks()

    def init(self):
        print('plug-in {} initialised'.format(self.name()))

    def customerNet(self):
        return self.net

    def unload(self):
        print('plug-in {} unloaded'.format(self.name()))


def main():
    if len(sys.argv) not in (2, 3) or not all(argument.isdigit() for argument in sys.argv[2:]):
        sys.exit(__doc__.split('\n\n')[1])
    application = QApplication(sys.argv[:1])
    factory = trovaauto.CorvexFactory()
    try:
        root = factory.build(ColourPlugin(), {'netFile': sys.argv[1]})
    except RuntimeError as error:
        sys.exit(str(error))
    if len(sys.argv) == 3:
        QTimer.singleShot(int(sys.argv[2]) * 1000, root.guiInterface().mainWindow().close)
    return application.exec_()


if __name__ == '__main__':
    sys.exit(main())
