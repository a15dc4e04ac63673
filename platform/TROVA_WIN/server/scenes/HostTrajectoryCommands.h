#pragma once

#include "HostCommandArea.h"
#include "HostPreviewedObjects.h"
#include "HostTrajectoryBatches.h"

#include <functional>

class HostSceneChanges;

// Trajectories recorded outside, imported from CSV files into the open
// fragment draft, and removed by batch. A file is read on a thread of its
// own while this one turns its event loop: the window stays responsive, and
// asks how far the read is or stops it.
class HostTrajectoryCommands : private HostCommandArea
{
public:
    HostTrajectoryCommands(HostSession &session, HostSceneChanges &changes);

    void addTo(HostCommandTable &table);

private:
    QVariantMap import(const QVariantMap &payload, bool preview);
    QVariantMap remove(const QVariantMap &payload);
    QVariantMap progress() const;
    QVariantMap cancel();
    // Runs the work on another thread and waits with the event loop; the
    // work's reason, or why it did not run. `bytes`: the size of the file
    // it reads.
    QString readAside(qint64 bytes, const std::function<QString(HostTrajectoryCsv::Progress *)> &work);

    HostSceneChanges &mChanges;
    HostCommandTable *mTable = nullptr;
    // The read under way, if any.
    HostTrajectoryCsv::Progress *mProgress = nullptr;
    // Touched only by the read under way.
    HostPreviewedObjects mPreviewed;
};
