#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVariantMap>

class TrovaAutoProjectOpenService;

// What an edit command answers: the outcome and the answer's data (a
// draft's record, a signal plan summary, model parameters, ...).
struct TrovaAutoEditAnswer
{
    TrovaAutoHostAnswer answer;
    QVariantMap data;
};

// The edit commands as the host gets them: most payloads go as the panels
// built them, so these calls read the few fields the workbench acts on and
// add the few it sets.
namespace TrovaAutoEditHostCalls {

TrovaAutoEditAnswer run(TrovaAutoProjectOpenService &service, const QString &hostKey, const QVariantMap &payload);
// Every scene checked against the network: the issues and affected scenes.
TrovaAutoEditAnswer validateNetworkDependencies(TrovaAutoProjectOpenService &service);

// The payload with the selected scene's key, whatever it said.
QVariantMap withSelectedScene(const QVariantMap &payload, const QString &sceneKey);
QVariantMap silentPayload();

// Fields of a payload.
bool silentOf(const QVariantMap &payload);
// An obstacle of the network rather than of a scene.
bool networkScopeOf(const QVariantMap &payload);
qint64 pathIdOf(const QVariantMap &payload);
qint64 routingIdOf(const QVariantMap &payload);
// The route a trigger was on: its routing id when the payload names none.
qint64 sourceRoutingIdOf(const QVariantMap &payload);
QString triggerNameOf(const QVariantMap &payload);
int scriptTypeOf(const QVariantMap &payload);
qint64 executiveRoutingIdOf(const QVariantMap &payload);
QString participantKindOf(const QVariantMap &payload);
// A model parameter command's model type and values; the payload with
// other values.
QString modelTypeOf(const QVariantMap &payload);
QVariantMap modelValuesOf(const QVariantMap &payload);
QVariantMap withModelValues(const QVariantMap &payload, const QVariantMap &values);

// Fields of an answer's data.
QString controllerNameOf(const QVariantMap &data);
QVariantMap previewOf(const QVariantMap &data);
// The preview without its rows (an object's and a point's each): its counts.
QVariantMap previewCountsOf(const QVariantMap &data);

} // namespace TrovaAutoEditHostCalls
