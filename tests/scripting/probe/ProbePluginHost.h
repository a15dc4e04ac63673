#pragma once

#include <QMap>
#include <QString>
#include <QVariantList>

class CustomerNet;
class PyCustomerNet;
class QWidget;
class TrovaPlugin;

// What the host does with a plug-in and its network callbacks, which may be
// Python's: each call answers what the callback answered and the values it
// left in the host's references, as [result, value…].
class ProbePluginHost
{
public:
    static QVariantList netFileSuffix(CustomerNet *net, const QString &suffix);
    static QVariantList curvaturePrecision(CustomerNet *net, int itemType, long itemId, double extend1, double extend2,
                                           double precision);
    static QVariantList curvatureMinDist(CustomerNet *net, int itemType, long itemId, double minDist);
    static QVariantList labelNameAndFont(CustomerNet *net, int itemType, long itemId, int propName, double fontSize);
    // The ref_ member itself, with a holder of the host's.
    static QVariantList refCurvatureMinDist(PyCustomerNet *net, int itemType, long itemId, double minDist);
    static QVariantList linkType(CustomerNet *net, const QStringList &types);
    static QMap<QString, QString> customerTableDDL(CustomerNet *net);

    static CustomerNet *customerNet(TrovaPlugin *plugin);
    static QString projName(TrovaPlugin *plugin);
    // Calls callMethod with that many pointers to arbitrary addresses, and
    // answers what the host's own implementation recorded: "name:count".
    static QString callMethodWithAddresses(TrovaPlugin *plugin, const QString &name, int count);

    // A PyCustomerNet that the host made and keeps, handed out as a
    // CustomerNet.
    static CustomerNet *hostMadeNet();

    // Input the host's window system delivers to the widget, made on the
    // host's side as Qt makes the user's: a left-button mouse event of that
    // QEvent type at (x, y), a key event of that type, a wheel turn.
    static void sendMouse(QWidget *widget, int type, int x, int y);
    static void sendKey(QWidget *widget, int type, int key);
    static void sendWheel(QWidget *widget, int x, int y, int angleDelta);

    // Writes a grid of `side` x `side` junctions (RoadNetSamples::buildGrid,
    // 4 side (side + 1) links) to the file; empty on success, else why not.
    static QString writeGrid(const QString &path, int side);
};
