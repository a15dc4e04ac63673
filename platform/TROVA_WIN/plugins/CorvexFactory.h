#pragma once

#include "TROVA_WIN.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

class PluginHost;
class TrovaInterface;
class TrovaPlugin;

// Builds the host application around a plug-in, in the calling process: its
// main window with the network view, and its simulation (PluginHost). The
// configuration's keys are those of PluginHostConfig.h. A factory keeps the
// hosts it built; deleting it closes them.
class TROVA_WIN_EXPORT CorvexFactory
{
public:
    CorvexFactory();
    ~CorvexFactory();
    CorvexFactory(const CorvexFactory &) = delete;
    CorvexFactory &operator=(const CorvexFactory &) = delete;

    // The host's root interface, or null when nothing was built: then
    // buildError() says why. A null plug-in builds a host without one.
    // Returns at once; the host runs in the application's event loop.
    TrovaInterface *build(TrovaPlugin *pPlugin, QJsonObject jsonConfig = QJsonObject());
    // Why the last build built nothing; empty after one that succeeded.
    QString buildError() const;
    // Closes every host any factory built and has not closed yet, as at the
    // end of the program that built them.
    static void closeAll();

private:
    std::vector<std::unique_ptr<PluginHost>> mHosts;
    QString mBuildError;
};
