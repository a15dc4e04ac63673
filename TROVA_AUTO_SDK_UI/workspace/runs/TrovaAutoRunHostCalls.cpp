/*
 * Turns each run request into one host call through TrovaAutoHostCall::run, with command and
 * payload keys taken from the protocol's names. Callers that only need the outcome get a
 * TrovaAutoHostAnswer, while the others also get data read out of the result. Nothing is kept
 * between calls.
 */
#include "TrovaAutoRunHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

TrovaAutoRunAnswer TrovaAutoRunHostCalls::run(TrovaAutoProjectOpenService &service, const char *command,
                                              const QVariantMap &payload)
{
    const TrovaAutoWorkspaceCommandResult result = TrovaAutoHostCall::run(service, command, payload);
    // The data goes along whatever the outcome, so a caller must look at the answer before it
    // relies on the map.
    return {TrovaAutoHostAnswer::of(result), result.data};
}

TrovaAutoHostAnswer TrovaAutoRunHostCalls::setSpeed(TrovaAutoProjectOpenService &service, int multiplier)
{
    return TrovaAutoHostAnswer::of(
        TrovaAutoHostCall::run(service, Command::SimPreviewSpeed, {{key(Payload::Multiplier), multiplier}}));
}

QVariantMap TrovaAutoRunHostCalls::readOpenDraft(TrovaAutoProjectOpenService &service, bool continuous)
{
    const TrovaAutoWorkspaceCommandResult result =
        TrovaAutoHostCall::run(service, continuous ? Command::ContinuousDraftRead : Command::SceneDraftRead);
    // A successful answer without the active key counts as no open draft, since a missing value
    // converts to false.
    if (!result.success || !result.data.value(key(SceneDraft::Active)).toBool())
        return {};
    return result.data;
}

TrovaAutoHostAnswer TrovaAutoRunHostCalls::applySceneSignals(TrovaAutoProjectOpenService &service,
                                                             const QString &sceneKey)
{
    return TrovaAutoHostAnswer::of(
        TrovaAutoHostCall::run(service, Command::SceneSignalApply, {{key(Payload::SelectedSceneId), sceneKey}}));
}

TrovaAutoHostAnswer TrovaAutoRunHostCalls::restoreNetworkSignals(TrovaAutoProjectOpenService &service)
{
    return TrovaAutoHostAnswer::of(TrovaAutoHostCall::run(service, Command::SceneSignalRestoreNetwork));
}

bool TrovaAutoRunHostCalls::communicationStatus(TrovaAutoProjectOpenService &service, QVariantList *items)
{
    const TrovaAutoWorkspaceCommandResult result =
        TrovaAutoHostCall::run(service, Command::ExternalCommunicationStatus);
    // On failure the caller's list keeps what it held. On success it is overwritten, with an empty
    // list when the answer names no items, and the pointer must not be null.
    if (!result.success)
        return false;
    *items = result.data.value(key(AnswerData::Items)).toList();
    return true;
}
