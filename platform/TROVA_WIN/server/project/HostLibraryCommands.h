#pragma once

#include "HostCommandArea.h"

#include <functional>

class HostSceneChanges;
class HostSceneLibraryEditor;

// The scene library: its folders, the scenes' names, places and copies,
// and the scene list written into the network's file. Each change is one
// step of the undo history.
class HostLibraryCommands : private HostCommandArea
{
public:
    HostLibraryCommands(HostSession &session, HostSceneChanges &changes);

    void addTo(HostCommandTable &table);

private:
    // Makes the edit as a step labelled `label`; `done` says what was done.
    QVariantMap change(const QString &label, const std::function<QString(HostSceneLibraryEditor &)> &edit,
                       const QString &done);
    QVariantMap duplicate(const QVariantMap &payload);
    QVariantMap saveSceneList(const QVariantMap &payload);

    HostSceneChanges &mChanges;
};
