/*
 * Stores signal control and route flow for the fragment scenes, followed by the model parameters
 * of the network. Structured content is saved as JSON text, while flow intervals get a row each.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "RoadSceneSignalControlJson.h"
#include "SqlInsert.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace TROVA_NET {

bool RoadNetFileWriter::writeSceneControl(QSqlDatabase database, QString *reason) const
{
    SqlInsert control(database, "INSERT INTO scene_signal_control (scene_id, content) VALUES (?, ?)");
    SqlInsert flow(database, "INSERT INTO scene_route_flow (route_id, seq, from_time, to_time, vehicle_count,"
                             " composition_id, force_departure) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes()) {
        // A scene with empty signal control gets no row, and && keeps the JSON from being built
        // for it. Its routes are still handled below.
        if (!scene.signalControl.isEmpty()
            && !control.run({scene.id, QString::fromUtf8(RoadSceneSignalControlJson::toBytes(scene.signalControl))},
                            reason))
            return false;
        for (const RoadSceneRoute &route : scene.routes) {
            // seq restarts at 0 for every route, and route_id is the same id that writeSceneRoutes
            // stores in scene_route.
            for (int seq = 0; seq < route.dispatchIntervals.size(); ++seq) {
                const RoadFlowInterval &i = route.dispatchIntervals[seq];
                if (!flow.run({route.id, seq, i.fromTime, i.toTime, i.vehicleCount, i.compositionId,
                               int(i.forceDeparture)},
                              reason))
                    return false;
            }
        }
    }
    const RoadModelParameters &parameters = mNet.modelParameters();
    SqlInsert model(database, "INSERT INTO model_parameter (model_type, content) VALUES (?, ?)");
    // Each model type gives one row with its parameters as compact JSON. An empty parameter map is
    // still written, as "{}".
    for (auto it = parameters.values.cbegin(); it != parameters.values.cend(); ++it) {
        const QByteArray content = QJsonDocument(QJsonObject::fromVariantMap(it.value())).toJson(QJsonDocument::Compact);
        if (!model.run({it.key(), QString::fromUtf8(content)}, reason))
            return false;
    }
    // The chosen index is a single value for the network, so its row has the fixed id 1.
    SqlInsert choice(database, "INSERT INTO model_parameter_choice (id, motor_model_index) VALUES (1, ?)");
    return choice.run({parameters.motorModelIndex}, reason);
}

} // namespace TROVA_NET
