#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoProjectOpenService;

// What a run command answers: the outcome and the run state in its data.
struct TrovaAutoRunAnswer
{
    TrovaAutoHostAnswer answer;
    QVariantMap data;
};

// The host commands of runs, each built from the protocol's names.
namespace TrovaAutoRunHostCalls {

// A start, pause, resume or stop (Command::Sim...).
TrovaAutoRunAnswer run(TrovaAutoProjectOpenService &service, const char *command, const QVariantMap &payload);
TrovaAutoHostAnswer setSpeed(TrovaAutoProjectOpenService &service, int multiplier);
// The open draft of a fragment scene or of a continuous one; an empty
// record when the host has none of that kind open.
QVariantMap readOpenDraft(TrovaAutoProjectOpenService &service, bool continuous);
// The scene's own signal plan in force for the run, and the network's again.
TrovaAutoHostAnswer applySceneSignals(TrovaAutoProjectOpenService &service, const QString &sceneKey);
TrovaAutoHostAnswer restoreNetworkSignals(TrovaAutoProjectOpenService &service);
// The vehicles under test with their link state; false when the host
// refused.
bool communicationStatus(TrovaAutoProjectOpenService &service, QVariantList *items);

} // namespace TrovaAutoRunHostCalls
