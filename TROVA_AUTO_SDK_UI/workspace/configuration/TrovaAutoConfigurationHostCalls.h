#pragma once

#include "TrovaAutoEvaluationWeights.h"
#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class TrovaAutoProjectOpenService;

// The network's run settings as the simulation configuration dialog hands
// them over.
struct TrovaAutoRunSettings
{
    QVariant durationSec;
    QVariant accuracy;
    QVariant multiplier;
    QVariant randomSeed;

    static TrovaAutoRunSettings fromDialog(const QVariantMap &payload);
    // The accuracy in hertz as a whole number; -1 when it is none.
    int accuracyHz() const;
};

// What saving the run settings answers: the network's editor data (its run
// settings) as it now is.
struct TrovaAutoRunSettingsAnswer
{
    TrovaAutoHostAnswer answer;
    QVariantMap editorData;
};

// The host commands of the configuration, each built from the protocol's
// names and read into what the configuration needs of its answer.
namespace TrovaAutoConfigurationHostCalls {

// The host's display options of a run (simulation.visualization.read);
// empty when the host has none to give.
QVariantMap readVisualization(TrovaAutoProjectOpenService &service);
TrovaAutoHostAnswer configureVisualization(TrovaAutoProjectOpenService &service, const QVariantMap &options);
// The network's run settings (editor.saveBasic for no scene, so that the
// host's history names the step by them); the answer's editor data is the
// network's alone.
TrovaAutoRunSettingsAnswer saveRunSettings(TrovaAutoProjectOpenService &service, const TrovaAutoRunSettings &settings);
// Makes the change of the evaluation weights a step of the host's history.
TrovaAutoHostAnswer recordWeights(TrovaAutoProjectOpenService &service, const TrovaAutoEvaluationWeights &before,
                                  const TrovaAutoEvaluationWeights &after);

} // namespace TrovaAutoConfigurationHostCalls
