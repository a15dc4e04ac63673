/*
 * Completes fragment scenes that are already in the scene library and sets the network's model
 * parameters. Signal controls and flow intervals are first gathered by scene id and route id. A
 * loop over the library's scenes then takes them out, puts them into a copy of the scene and
 * writes the copy back with updateFragmentScene. Entries that no scene or route has claimed end
 * the load with an error, so the library must be filled before readSceneControl runs. The model
 * parameters come last and are set as one object once both of their tables have been read.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "RoadSceneSignalControlJson.h"
#include "SqlRowReader.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace TROVA_NET {

// A file brought up from an older schema has none of these rows: its
// scenes run the network's plans and its routes their single departures,
// and no model parameter was saved.
bool RoadNetFileReader::readSceneControl(QSqlDatabase database, RoadNet &net, QString *error) const
{
    QHash<qint64, RoadSceneSignalControl> controls;
    const bool controlsRead = forEachRow(
        database, QStringLiteral("scene_signal_control"),
        QStringLiteral("SELECT scene_id, content FROM scene_signal_control"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 sceneId = row.id("scene_id");
            const QString content = row.text("content");
            if (!row.ok())
                return false;
            RoadSceneSignalControl control;
            QString why;
            // The parser takes bytes, so the text is passed on as UTF-8. Its explanation arrives
            // in why and is joined with the scene id, which the content alone does not supply.
            if (!RoadSceneSignalControlJson::fromBytes(content.toUtf8(), &control, &why))
                return fail(reason, tr("The signal control of scene %1 cannot be read: %2").arg(sceneId).arg(why));
            controls.insert(sceneId, control);
            return true;
        },
        error);
    // The intervals' order is their sequence numbers': a number twice
    // leaves it to chance.
    const bool flowsNumbered =
        controlsRead
        && forEachRow(
            database, QStringLiteral("scene_route_flow"),
            QStringLiteral("SELECT route_id, seq FROM scene_route_flow GROUP BY route_id, seq HAVING COUNT(*) > 1"
                           " LIMIT 1"),
            [](SqlRowReader &row, QString *reason) {
                // The query yields a row just when a route has a sequence number twice, so being
                // called at all is the error. With the numbers 1, 2, 2 on route 5 the message
                // names route 5 and number 2.
                return fail(reason, tr("the scene_route_flow table holds two flow intervals of route %1 with the "
                                       "sequence number %2.")
                                        .arg(row.wholeNumber("route_id"))
                                        .arg(row.wholeNumber("seq")));
            },
            error);
    QHash<qint64, QVector<RoadFlowInterval>> flows;
    const bool flowsRead =
        flowsNumbered
        && readInner<RoadFlowInterval>(
            database, QStringLiteral("scene_route_flow"),
            QStringLiteral("SELECT route_id, from_time, to_time, vehicle_count, composition_id, force_departure"
                           " FROM scene_route_flow ORDER BY route_id, seq"),
            "route_id",
            [](SqlRowReader &row) {
                RoadFlowInterval interval;
                interval.fromTime = row.integer("from_time");
                interval.toTime = row.integer("to_time");
                interval.vehicleCount = row.integer("vehicle_count");
                interval.compositionId = row.wholeNumber("composition_id");
                interval.forceDeparture = row.wholeNumber("force_departure") != 0;
                return interval;
            },
            &flows, error);
    if (!flowsRead)
        return false;

    RoadSceneLibrary &library = net.sceneLibrary();
    // scene is a copy, so nothing changes in the library until updateFragmentScene accepts it.
    // Where the tables had no row, take gives a default signal control and an empty list of
    // intervals.
    for (RoadFragmentScene scene : library.fragmentScenes()) {
        scene.signalControl = controls.take(scene.id);
        for (RoadSceneRoute &route : scene.routes)
            route.dispatchIntervals = flows.take(route.id);
        if (!library.updateFragmentScene(scene, error))
            return false;
    }
    // What remains matched no scene. A QHash has no fixed order, so with several strays the one
    // named in the message is arbitrary.
    if (!controls.isEmpty())
        return fail(error, tr("Table scene_signal_control holds the signal control of the unknown scene %1.")
                               .arg(controls.cbegin().key()));
    if (!flows.isEmpty())
        return fail(error, tr("Table scene_route_flow holds flows of the unknown route %1.").arg(flows.cbegin().key()));

    RoadModelParameters parameters;
    const bool modelsRead = forEachRow(
        database, QStringLiteral("model_parameter"), QStringLiteral("SELECT model_type, content FROM model_parameter"),
        [&](SqlRowReader &row, QString *reason) {
            const QString type = row.text("model_type");
            const QString content = row.text("content");
            if (!row.ok())
                return false;
            // Text that does not parse gives a null document, for which isObject() is false just
            // as it is for an array, so the one test below covers both.
            const QJsonDocument document = QJsonDocument::fromJson(content.toUtf8());
            if (!RoadModelParameters::knownModel(type) || !document.isObject())
                return fail(reason, tr("Table model_parameter holds unreadable values of the model \"%1\".").arg(type));
            parameters.values.insert(type, document.object().toVariantMap());
            return true;
        },
        error);
    const bool choiceRead = modelsRead
                            && forEachRow(
                                database, QStringLiteral("model_parameter_choice"),
                                QStringLiteral("SELECT motor_model_index FROM model_parameter_choice"),
                                [&](SqlRowReader &row, QString *reason) {
                                    const int index = row.integer("motor_model_index");
                                    if (!row.ok())
                                        return false;
                                    // The indexes 0 to 3 are accepted; -1 and 4 are refused.
                                    // Without a row motorModelIndex keeps the value that
                                    // RoadModelParameters starts with.
                                    if (index < 0 || index > 3)
                                        return fail(reason, tr("The car-following model %1 is unknown.").arg(index));
                                    parameters.motorModelIndex = index;
                                    return true;
                                },
                                error);
    if (!choiceRead)
        return false;
    // Reached once both model tables have been read, so a failure in either leaves the network's
    // earlier parameters as they were.
    net.setModelParameters(parameters);
    return true;
}

} // namespace TROVA_NET
