/*
 * Converts the evaluation weights to the map the host's history stores and reads them back under
 * the same three keys.
 */
#include "TrovaAutoEvaluationWeights.h"

#include "TrovaAutoHostProtocol.h"

namespace Payload = TrovaAutoHostProtocol::Payload;
namespace UiConfig = TrovaAutoHostProtocol::UiConfig;

QVariantMap TrovaAutoEvaluationWeights::toHistoryMap() const
{
    return {{QLatin1String(UiConfig::EfficiencyWeight), efficiency},
            {QLatin1String(UiConfig::SafetyWeight), safety},
            {QLatin1String(UiConfig::ComfortWeight), comfort}};
}

QVector<TrovaAutoEvaluationWeights> TrovaAutoEvaluationWeights::fromUiConfigStates(const QVariantList &uiConfigStates)
{
    QVector<TrovaAutoEvaluationWeights> found;
    for (const QVariant &value : uiConfigStates) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QLatin1String(Payload::ConfigKey)).toString() != QLatin1String(UiConfig::EvaluationWeights))
            continue;
        // A missing or unreadable weight becomes 0. Such an entry is still returned, but valid()
        // is false for it, and readEvaluationWeightsEntry then skips it.
        found.append({entry.value(QLatin1String(UiConfig::EfficiencyWeight)).toInt(),
                      entry.value(QLatin1String(UiConfig::SafetyWeight)).toInt(),
                      entry.value(QLatin1String(UiConfig::ComfortWeight)).toInt()});
    }
    return found;
}
