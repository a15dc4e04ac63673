#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoProjectOpenService;

// What a draft command answers: the draft's record as the host now holds
// it, and for a commit the id of the scene it made or changed.
struct TrovaAutoDraftAnswer
{
    TrovaAutoHostAnswer answer;
    QVariantMap record;
    qint64 sceneId = 0;
};

// What an answer that took the project back answers (history.undo,
// history.redo, history.discardUnsaved): the workbench settings it restored.
struct TrovaAutoRestoreAnswer
{
    TrovaAutoHostAnswer answer;
    QVariantList uiConfigStates;
};

// What a change of the draft changes, for its step in the history.
enum class TrovaAutoDraftChange { TrafficFlow, Participant, Properties };

// The scene-draft commands of the host and the history commands around
// them, each built from the protocol's names and read into a struct. A
// continuous draft has commands of its own.
namespace TrovaAutoDraftHostCalls {

TrovaAutoDraftAnswer beginNew(TrovaAutoProjectOpenService &service, bool continuous, const QString &name,
                              qint64 folderId);
TrovaAutoDraftAnswer beginStored(TrovaAutoProjectOpenService &service, bool continuous, const QString &sceneKey);
TrovaAutoDraftAnswer update(TrovaAutoProjectOpenService &service, bool continuous, const QVariantMap &changes);
TrovaAutoDraftAnswer checkpoint(TrovaAutoProjectOpenService &service, bool continuous, const QString &label,
                                bool refreshSnapshot);
TrovaAutoDraftAnswer read(TrovaAutoProjectOpenService &service);
TrovaAutoDraftAnswer commit(TrovaAutoProjectOpenService &service, bool continuous);
TrovaAutoDraftAnswer cancel(TrovaAutoProjectOpenService &service, bool continuous);
// Writes the scene list into the network; the second keeps the empty
// fragment scene of a new draft in it.
TrovaAutoHostAnswer saveSceneList(TrovaAutoProjectOpenService &service);
TrovaAutoHostAnswer saveSceneListKeeping(TrovaAutoProjectOpenService &service, qint64 emptyFragmentSceneId);
// Takes back the last step of a change that could not be kept, leaving
// nothing to redo.
TrovaAutoHostAnswer rollBack(TrovaAutoProjectOpenService &service, bool allowActiveDraft = false);
// One step of the history back (`undo`) or forward.
TrovaAutoRestoreAnswer step(TrovaAutoProjectOpenService &service, bool undo);
TrovaAutoHostAnswer beginTransaction(TrovaAutoProjectOpenService &service, const QString &label);
TrovaAutoHostAnswer endTransaction(TrovaAutoProjectOpenService &service);
TrovaAutoRestoreAnswer discardUnsaved(TrovaAutoProjectOpenService &service);

// Of the changes of an update: what they change, their route, and how many
// dispatch intervals they carry.
TrovaAutoDraftChange changeOf(const QVariantMap &changes);
qlonglong routingIdOf(const QVariantMap &changes);
int dispatchIntervalCountOf(const QVariantMap &changes);

} // namespace TrovaAutoDraftHostCalls
