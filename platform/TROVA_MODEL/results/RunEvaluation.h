#pragma once

#include "RouteGeometry.h"
#include "RunEvaluationRules.h"
#include "RunRecord.h"
#include "TrovaModelGlobal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <QVector>

namespace TROVA_MODEL {

// How a run went, scored from its record: safety, efficiency and comfort of
// each vehicle under test (or of the network's traffic as a whole when the
// run has none), weighted into one score. The formulas are in README.md
// ("Evaluating a run").
struct TROVA_MODEL_EXPORT RunEvaluationInput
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
        // The line the route asks its vehicle to follow, and the lanes of
        // the links and connectors it passes (RouteGeometry).
        QVector<QPointF> line;
        QVector<RouteLane> lanes;
    };

    QVector<EgoRoute> egoRoutes;
    // The names of vehicles under test that drive no ego route (a car put
    // on the road by hand), by the vehicle under test each is.
    QHash<qint64, QString> routelessNames;
    // The dimensions' weights in percent.
    int safetyWeight = 40;
    int efficiencyWeight = 30;
    int comfortWeight = 30;
    // How the run ended: "manual", "duration" or "error".
    QString stopReason;
    QString sceneInstanceId = QStringLiteral("scene-1");
    qint64 fragmentSceneId = 0;

    // The name of the vehicle under test driving a route (or none).
    QString vehicleName(qint64 routeId, qint64 externalEgoId) const;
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

// A key event type as the result's readers name it ("碰撞" …); another
// type as it stands.
TROVA_MODEL_EXPORT QString runEventLabel(const QString &type);

// A figure as the result's texts write it: with that many decimals, or
// beyond a billion in powers of ten, never hundreds of digits; a value
// that is no number is named so.
TROVA_MODEL_EXPORT QString runFigure(double value, int decimals = 2);

TROVA_MODEL_EXPORT RunEvaluation evaluateRun(const RunRecord &record, const RunEvaluationInput &input);

// The result's files give places as the workbench and the external-ego
// protocol do, Y upwards, and headings from +X towards +Y that way; the
// network's frame has Y downwards.
inline double resultY(double y)
{
    return y == 0 ? 0.0 : -y;
}

inline double resultHeading(double heading)
{
    return heading == 0 ? 0.0 : -heading;
}

// "A" to "E" by score: 90, 80, 70, 60.
TROVA_MODEL_EXPORT QString runGrade(double score);

} // namespace TROVA_MODEL
