/*
 * Builds the command areas over one session, lets them register their handlers in a shared table,
 * and answers snapshot and run state requests through the snapshot part. A command reaches its
 * area through that table, by key, so the server itself holds no command logic. Areas that edit
 * the scene library share one HostSceneChanges, which keeps their undo steps and the open draft in
 * line.
 */
#include "HostCommandServer.h"

#include "HostAutomationCommands.h"
#include "HostDraftCommands.h"
#include "HostEgoCommands.h"
#include "HostFileCommands.h"
#include "HostHistoryCommands.h"
#include "HostLibraryCommands.h"
#include "HostPedestrianRouteCommands.h"
#include "HostRouteCommands.h"
#include "HostRunCommands.h"
#include "HostSceneControlCommands.h"
#include "HostSceneElementCommands.h"
#include "HostSettingsCommands.h"
#include "HostSnapshots.h"
#include "HostTrajectoryCommands.h"
#include "HostValidationCommands.h"

// Members are built in the order the class declares them, whatever the order written here.
// mChanges must come before the areas that take it, and mRuns and mSnapshots before mAutomation,
// which is handed references to both.
HostCommandServer::HostCommandServer(HostSession &session, HostServerWindow &window)
    : mChanges(session)
    , mFiles(std::make_unique<HostFileCommands>(session, window))
    , mLibrary(std::make_unique<HostLibraryCommands>(session, mChanges))
    , mHistory(std::make_unique<HostHistoryCommands>(session, mChanges))
    , mSettings(std::make_unique<HostSettingsCommands>(session))
    , mDrafts(std::make_unique<HostDraftCommands>(session, mChanges))
    , mRoutes(std::make_unique<HostRouteCommands>(session))
    , mPedestrianRoutes(std::make_unique<HostPedestrianRouteCommands>(session))
    , mSceneElements(std::make_unique<HostSceneElementCommands>(session, mChanges))
    , mTrajectories(std::make_unique<HostTrajectoryCommands>(session, mChanges))
    , mSceneControl(std::make_unique<HostSceneControlCommands>(session))
    , mValidation(std::make_unique<HostValidationCommands>(session))
    , mRuns(std::make_unique<HostRunCommands>(session))
    , mEgos(std::make_unique<HostEgoCommands>(session))
    , mSnapshots(std::make_unique<HostSnapshots>(session, window))
    , mAutomation(std::make_unique<HostAutomationCommands>(session, *mRuns, *mSnapshots))
{
    // The table keeps one handler per key, so if two areas added the same key, the later call here
    // would win.
    mFiles->addTo(mTable);
    mRuns->addTo(mTable);
    mEgos->addTo(mTable);
    mAutomation->addTo(mTable);
    mLibrary->addTo(mTable);
    mDrafts->addTo(mTable);
    mValidation->addTo(mTable);
    mRoutes->addTo(mTable);
    mPedestrianRoutes->addTo(mTable);
    mSceneElements->addTo(mTable);
    mTrajectories->addTo(mTable);
    mHistory->addTo(mTable);
    mSettings->addTo(mTable);
    mSceneControl->addTo(mTable);
}

// Defined here because the header only forward-declares the areas, and unique_ptr needs their
// complete types to delete them.
HostCommandServer::~HostCommandServer() = default;

QVariantMap HostCommandServer::snapshot(bool full)
{
    return mSnapshots->snapshot(full);
}

QVariantMap HostCommandServer::runtimeState() const
{
    return mSnapshots->runtimeState();
}

HostAutomationTools &HostCommandServer::automationTools()
{
    return mAutomation->tools();
}
