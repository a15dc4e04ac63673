/*
 * Turns typed calls into host commands and host answers into structs. It holds no state and shows
 * no messages: success, message and level travel back in the answer, and the caller decides what
 * to do with them. Most draft operations choose between two commands by the continuous flag, so
 * the caller must pass the kind of the draft that is open. The small readers at the end classify
 * an update's payload without calling the host.
 */
#include "TrovaAutoDraftHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

// The whole data map becomes the record, and the scene id is read from the same map; it is 0 when
// the answer carries none.
TrovaAutoDraftAnswer draftAnswer(const TrovaAutoWorkspaceCommandResult &result)
{
    return {TrovaAutoHostAnswer::of(result), result.data, result.data.value(key(AnswerData::SceneId)).toLongLong()};
}

TrovaAutoDraftAnswer runDraft(TrovaAutoProjectOpenService &service, const char *command,
                              const QVariantMap &payload = QVariantMap())
{
    return draftAnswer(TrovaAutoHostCall::run(service, command, payload));
}

TrovaAutoHostAnswer runPlain(TrovaAutoProjectOpenService &service, const char *command,
                             const QVariantMap &payload = QVariantMap())
{
    return TrovaAutoHostAnswer::of(TrovaAutoHostCall::run(service, command, payload));
}

// An answer without settings yields an empty list.
TrovaAutoRestoreAnswer restoreAnswer(const TrovaAutoWorkspaceCommandResult &result)
{
    return {TrovaAutoHostAnswer::of(result), result.data.value(key(AnswerData::UiConfigStates)).toList()};
}

} // namespace

TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::beginNew(TrovaAutoProjectOpenService &service, bool continuous,
                                                       const QString &name, qint64 folderId)
{
    return runDraft(service, continuous ? Command::ContinuousDraftBegin : Command::SceneDraftBegin,
                    {{key(Payload::Name), name}, {key(Payload::FolderId), folderId}});
}

// Uses the same begin commands as beginNew; the payload alone tells a stored scene from a new one.
// The two kinds name the scene under different keys, so they cannot share one payload.
TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::beginStored(TrovaAutoProjectOpenService &service, bool continuous,
                                                          const QString &sceneKey)
{
    if (continuous)
        return runDraft(service, Command::ContinuousDraftBegin, {{key(Payload::SelectedSceneId), sceneKey}});
    return runDraft(service, Command::SceneDraftBegin, {{key(Payload::SceneKey), sceneKey}});
}

TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::update(TrovaAutoProjectOpenService &service, bool continuous,
                                                     const QVariantMap &changes)
{
    return runDraft(service, continuous ? Command::ContinuousDraftUpdate : Command::SceneDraftUpdate, changes);
}

TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::checkpoint(TrovaAutoProjectOpenService &service, bool continuous,
                                                         const QString &label, bool refreshSnapshot)
{
    QVariantMap payload{{key(Payload::HistoryLabel), label}};
    // The protocol's flag is the inverse of the parameter: it is sent only to put the refresh off,
    // and left out when a refresh is wanted.
    if (!refreshSnapshot)
        payload.insert(key(Payload::DeferSnapshotRefresh), true);
    return runDraft(service, continuous ? Command::ContinuousDraftCheckpoint : Command::SceneDraftCheckpoint, payload);
}

TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::read(TrovaAutoProjectOpenService &service)
{
    // One read command serves both kinds of draft, hence no continuous flag.
    return runDraft(service, Command::SceneDraftRead);
}

TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::commit(TrovaAutoProjectOpenService &service, bool continuous)
{
    return runDraft(service, continuous ? Command::ContinuousDraftCommit : Command::SceneDraftCommit);
}

TrovaAutoDraftAnswer TrovaAutoDraftHostCalls::cancel(TrovaAutoProjectOpenService &service, bool continuous)
{
    return runDraft(service, continuous ? Command::ContinuousDraftCancel : Command::SceneDraftCancel);
}

TrovaAutoHostAnswer TrovaAutoDraftHostCalls::saveSceneList(TrovaAutoProjectOpenService &service)
{
    return runPlain(service, Command::FileSaveSceneList);
}

TrovaAutoHostAnswer TrovaAutoDraftHostCalls::saveSceneListKeeping(TrovaAutoProjectOpenService &service,
                                                                  qint64 emptyFragmentSceneId)
{
    return runPlain(service, Command::FileSaveSceneList,
                    {{key(Payload::EnsureEmptyFragmentSceneId), qlonglong(emptyFragmentSceneId)}});
}

// Sends the same undo command as step, which passes no payload; the discard flag makes the
// difference. The permission to run with a draft open is added only when asked for.
TrovaAutoHostAnswer TrovaAutoDraftHostCalls::rollBack(TrovaAutoProjectOpenService &service, bool allowActiveDraft)
{
    QVariantMap payload{{key(Payload::DiscardStep), true}};
    if (allowActiveDraft)
        payload.insert(key(Payload::AllowActiveSceneDraft), true);
    return runPlain(service, Command::HistoryUndo, payload);
}

// The end command carries no label or id, so the caller has to pair each successful begin with one
// end.
TrovaAutoHostAnswer TrovaAutoDraftHostCalls::beginTransaction(TrovaAutoProjectOpenService &service,
                                                              const QString &label)
{
    return runPlain(service, Command::HistoryTransactionBegin, {{key(Payload::Label), label}});
}

TrovaAutoHostAnswer TrovaAutoDraftHostCalls::endTransaction(TrovaAutoProjectOpenService &service)
{
    return runPlain(service, Command::HistoryTransactionEnd);
}

TrovaAutoRestoreAnswer TrovaAutoDraftHostCalls::step(TrovaAutoProjectOpenService &service, bool undo)
{
    return restoreAnswer(TrovaAutoHostCall::run(service, undo ? Command::HistoryUndo : Command::HistoryRedo));
}

TrovaAutoRestoreAnswer TrovaAutoDraftHostCalls::discardUnsaved(TrovaAutoProjectOpenService &service)
{
    return restoreAnswer(TrovaAutoHostCall::run(service, Command::HistoryDiscardUnsaved));
}

// Intervals are tested first, since such a change may name a route as well. The test is for the
// key, not its content: route 5 with an empty interval list is still TrafficFlow, with a count of
// 0. Route 5 alone is Participant.
TrovaAutoDraftChange TrovaAutoDraftHostCalls::changeOf(const QVariantMap &changes)
{
    if (changes.contains(key(Payload::DispatchIntervals)))
        return TrovaAutoDraftChange::TrafficFlow;
    return routingIdOf(changes) >= 1 ? TrovaAutoDraftChange::Participant : TrovaAutoDraftChange::Properties;
}

// A missing or non-numeric id reads as 0, which changeOf takes as no route.
qlonglong TrovaAutoDraftHostCalls::routingIdOf(const QVariantMap &changes)
{
    return changes.value(key(Payload::RoutingId)).toLongLong();
}

int TrovaAutoDraftHostCalls::dispatchIntervalCountOf(const QVariantMap &changes)
{
    return changes.value(key(Payload::DispatchIntervals)).toList().size();
}
