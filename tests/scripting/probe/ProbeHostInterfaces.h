#pragma once

#include <QString>
#include <QVariantMap>

class GuiInterface;
class ITrovaAutoAutomationInterface;
class NetInterface;
class QAction;
class QMenu;
class SimuInterface;
class TrovaInterface;

// The host's calls into its interfaces, which may be Python's: each calls
// the virtual through the host class and answers what the host got.
class ProbeHostInterfaces
{
public:
    static QString currInfo(TrovaInterface *root);
    static qreal screenScaling(GuiInterface *gui);
    static QMenu *fileMenu(GuiInterface *gui);
    static QAction *actionRun(GuiInterface *gui);
    static int acceMultiples(SimuInterface *simu);
    // The unbound virtual: how many vehicles it answered for.
    static int avoidanceInfoCount(SimuInterface *simu);
    static bool saveRoadNet(NetInterface *net);
    // The layer record the host got: "id|name|height|visible|locked|regions".
    static QString addLayerInfo(NetInterface *net, const QString &name);
    static int signalLampCount(NetInterface *net);
    // The id of the record the host gets for a default one.
    static long createdParkingTimeDisId(NetInterface *net);
    // The unbound virtuals: whether they answered other than the host
    // class does.
    static bool updatesVehiCollector(NetInterface *net);
    static bool createsEvaluateArea(NetInterface *net);
    // A reconstruction's passageway for the road works of that id, in metres.
    static qreal reCalcPassagewayLength(NetInterface *net, long roadWorkZoneId);
    // Makes a fragment scene of that name through the holder form (with a
    // holder holding "before", or a null one) or the one-argument form:
    // "made" or "null", and for a holder "|" and what it holds afterwards.
    static QString createAutoFragmentScene(NetInterface *net, const QString &name, bool holder, bool nullHolder);
    static QString contractVersion(ITrovaAutoAutomationInterface *automation);
    static QVariantMap invoke(ITrovaAutoAutomationInterface *automation, const QString &toolName,
                              const QVariantMap &arguments);
};
