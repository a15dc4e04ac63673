#pragma once

#include "RoadSceneLibrary.h"

#include <QString>

#include <functional>

class HostSession;

// The changes of the scene library that several areas of the command server
// make, each one step of the undo history, and how the open draft follows
// them.
class HostSceneChanges
{
public:
    explicit HostSceneChanges(HostSession &session);

    // Makes the edit on a copy of the library and keeps the copy when it
    // succeeds, as one step labelled `label`; empty on success, else why not
    // (and the library stays as it was).
    QString changeLibrary(const QString &label, const std::function<QString(TROVA_NET::RoadSceneLibrary &)> &edit);
    // Changes a fragment scene's content as one step: the draft's content
    // when the draft edits that scene (the draft then matches the library),
    // else the stored scene's. `edit` returns why not, and then nothing has
    // changed.
    QString changeSceneContent(qint64 sceneId, const QString &label,
                               const std::function<QString(TROVA_NET::RoadFragmentScene &)> &edit);
    // Takes the draft's content into the library as one step; empty on
    // success, else why not.
    QString takeDraftIntoLibrary(const QString &label);
    // After the library changed under the draft: a draft whose scene is gone
    // closes; with `reload`, the draft takes the scene's routes again.
    void followLibrary(bool reload);
    // The library with every scene's content as the file holds it: the
    // fragment scenes' routes, what the continuous scenes run.
    TROVA_NET::RoadSceneLibrary libraryWithSavedContent() const;

private:
    HostSession &mSession;
};
