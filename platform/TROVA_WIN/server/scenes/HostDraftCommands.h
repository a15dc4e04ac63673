#pragma once

#include "HostCommandArea.h"

class HostSceneChanges;

// The scene drafts: a fragment or continuous scene opened for editing,
// changed, checkpointed into the history, committed or cancelled; and the
// scenes' unsaved changes discarded; a scene's route read for its card.
class HostDraftCommands : private HostCommandArea
{
public:
    HostDraftCommands(HostSession &session, HostSceneChanges &changes);

    void addTo(HostCommandTable &table);

private:
    using DraftKind = HostSession::DraftKind;

    // Why no draft can begin now; empty when one can.
    QString beginRefusal() const;
    QVariantMap begin(const QVariantMap &payload);
    QVariantMap beginContinuous(const QVariantMap &payload);
    QVariantMap read(DraftKind kind, const QString &done) const;
    QVariantMap update(const QVariantMap &payload, DraftKind kind);
    QVariantMap updateRoute(const QVariantMap &payload);
    QVariantMap checkpoint(const QVariantMap &payload, DraftKind kind);
    QVariantMap commit(DraftKind kind);
    QVariantMap cancel(DraftKind kind);
    QVariantMap discardUnsaved();
    QVariantMap readRoute(const QVariantMap &payload) const;

    HostSceneChanges &mChanges;
};
