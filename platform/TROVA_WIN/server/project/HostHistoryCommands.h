#pragma once

#include "HostCommandArea.h"

class HostSceneChanges;

// The undo history: undo and redo, transactions that make several commands
// one step, and the workbench's own settings recorded as steps.
class HostHistoryCommands : private HostCommandArea
{
public:
    HostHistoryCommands(HostSession &session, HostSceneChanges &changes);

    void addTo(HostCommandTable &table);

private:
    QVariantMap step(bool undo, const QVariantMap &payload);
    QVariantMap beginTransaction(const QVariantMap &payload);
    QVariantMap endTransaction();
    QVariantMap recordUiConfig(const QVariantMap &payload);

    HostSceneChanges &mChanges;
};
