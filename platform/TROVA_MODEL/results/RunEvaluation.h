#pragma once

#include "RunRecord.h"
#include "TrovaModelGlobal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace TROVA_MODEL {

// How a run went, scored from its record: safety, efficiency and comfort of
// each vehicle under test (or of the network's traffic as a whole when the
// run has none), weighted into one score. The formulas are in README.md
// ("Evaluating a run").
struct RunEvaluationInput
{
    // A route of the scene driven by a vehicle under test.
    struct EgoRoute
    {
        qint64 routeId = 0;
        QString routeName;
        qint64 externalEgoId = 0;
        QString vehicleName;
        // m/s.
        double desiredSpeed = 0;
    };

    QVector<EgoRoute> egoRoutes;
    // The dimensions' weights in percent.
    int safetyWeight = 40;
    int efficiencyWeight = 30;
    int comfortWeight = 30;
    // How the run ended: "manual", "duration" or "error".
    QString stopReason;
    QString sceneInstanceId = QStringLiteral("scene-1");
    qint64 fragmentSceneId = 0;
};

// The parts of an evaluation file the record decides.
struct RunEvaluation
{
    QJsonObject summary;
    QJsonObject quality;
    QJsonArray vehicleItems;
    QJsonArray dimensionItems;
    QJsonArray eventItems;
    QJsonArray interactionItems;
    QJsonArray sceneItems;
    // Collisions, red lights or quality warnings: the result deserves a look.
    bool warning = false;
};

// The thresholds of the scores (README.md).
namespace RunEvaluationLimits {
inline constexpr double TtcSafeSec = 4.0;
inline constexpr double TtcCriticalSec = 1.5;
inline constexpr double AccelerationComfortable = 2.0;
inline constexpr double AccelerationHarsh = 5.0;
inline constexpr double JerkComfortable = 2.0;
inline constexpr double JerkHarsh = 10.0;
inline constexpr double PassScore = 60.0;
} // namespace RunEvaluationLimits

TROVA_MODEL_EXPORT RunEvaluation evaluateRun(const RunRecord &record, const RunEvaluationInput &input);

// "A" to "E" by score: 90, 80, 70, 60.
TROVA_MODEL_EXPORT QString runGrade(double score);

} // namespace TROVA_MODEL
