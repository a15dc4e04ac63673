#pragma once

#include "HostCommandTable.h"
#include "HostSceneChanges.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class HostAutomationCommands;
class HostAutomationTools;
class HostDraftCommands;
class HostEgoCommands;
class HostFileCommands;
class HostHistoryCommands;
class HostLibraryCommands;
class HostPedestrianRouteCommands;
class HostRouteCommands;
class HostRunCommands;
class HostSceneControlCommands;
class HostSceneElementCommands;
class HostServerWindow;
class HostSession;
class HostSettingsCommands;
class HostSnapshots;
class HostTrajectoryCommands;
class HostValidationCommands;

// The workbench's commands and snapshots as the reference host serves them,
// over the open project's session: one part per area (core/ below the
// areas project/, scenes/ and runs/), each adding the commands of its keys
// to one table.
class HostCommandServer
{
public:
    HostCommandServer(HostSession &session, HostServerWindow &window);
    ~HostCommandServer();

    // The command of that dotted key (TrovaAutoHostProtocol::Command).
    QVariantMap run(const QString &key, const QVariantMap &payload) const { return mTable.run(key, payload); }
    // The full snapshot, and the runtime one for the user interface.
    QVariantMap snapshot(bool full);
    // The run flags alone.
    QVariantMap runtimeState() const;

    // Held while the window waits for work of another thread.
    HostCommandTable &table() { return mTable; }
    HostRunCommands &runs() { return *mRuns; }
    HostSceneChanges &sceneChanges() { return mChanges; }
    HostAutomationTools &automationTools();

private:
    HostCommandTable mTable;
    HostSceneChanges mChanges;
    std::unique_ptr<HostFileCommands> mFiles;
    std::unique_ptr<HostLibraryCommands> mLibrary;
    std::unique_ptr<HostHistoryCommands> mHistory;
    std::unique_ptr<HostSettingsCommands> mSettings;
    std::unique_ptr<HostDraftCommands> mDrafts;
    std::unique_ptr<HostRouteCommands> mRoutes;
    std::unique_ptr<HostPedestrianRouteCommands> mPedestrianRoutes;
    std::unique_ptr<HostSceneElementCommands> mSceneElements;
    std::unique_ptr<HostTrajectoryCommands> mTrajectories;
    std::unique_ptr<HostSceneControlCommands> mSceneControl;
    std::unique_ptr<HostValidationCommands> mValidation;
    std::unique_ptr<HostRunCommands> mRuns;
    std::unique_ptr<HostEgoCommands> mEgos;
    std::unique_ptr<HostSnapshots> mSnapshots;
    std::unique_ptr<HostAutomationCommands> mAutomation;
};
