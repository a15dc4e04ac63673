/*
 * Thin layer between the edit commands and the host call. Two functions send a command and return
 * its outcome together with the raw data; the rest read or set single fields of payloads and
 * answers, so that the field names stay in one place. The setters work on copies and keep no
 * state.
 */
#include "TrovaAutoEditHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QByteArray>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

TrovaAutoEditAnswer TrovaAutoEditHostCalls::run(TrovaAutoProjectOpenService &service, const QString &hostKey,
                                                const QVariantMap &payload)
{
    // The named array keeps the bytes alive while the call uses the pointer from constData.
    const QByteArray command = hostKey.toLatin1();
    const TrovaAutoWorkspaceCommandResult result = TrovaAutoHostCall::run(service, command.constData(), payload);
    return {TrovaAutoHostAnswer::of(result), result.data};
}

TrovaAutoEditAnswer TrovaAutoEditHostCalls::validateNetworkDependencies(TrovaAutoProjectOpenService &service)
{
    // Sends SceneValidate directly; the same key coming from a panel is answered as retired by the
    // edit command table.
    const TrovaAutoWorkspaceCommandResult result = TrovaAutoHostCall::run(
        service, Command::SceneValidate, {{key(Payload::Scope), QLatin1String(ValidationScope::NetworkDependencies)}});
    return {TrovaAutoHostAnswer::of(result), result.data};
}

QVariantMap TrovaAutoEditHostCalls::withSelectedScene(const QVariantMap &payload, const QString &sceneKey)
{
    QVariantMap copy = payload;
    // insert replaces an existing id, and the caller's map stays unchanged.
    copy.insert(key(Payload::SelectedSceneId), sceneKey);
    return copy;
}

QVariantMap TrovaAutoEditHostCalls::silentPayload()
{
    return {{key(Payload::Silent), true}};
}

bool TrovaAutoEditHostCalls::silentOf(const QVariantMap &payload)
{
    return payload.value(key(Payload::Silent)).toBool();
}

bool TrovaAutoEditHostCalls::networkScopeOf(const QVariantMap &payload)
{
    // The comparison is exact and case-sensitive.
    return payload.value(key(Payload::Scope)).toString() == QLatin1String(RouteWord::Network);
}

qint64 TrovaAutoEditHostCalls::pathIdOf(const QVariantMap &payload)
{
    // A missing or unreadable id gives 0, here and in the other id readers, so 0 cannot be told
    // from an absent field.
    return payload.value(key(Payload::PathId)).toLongLong();
}

qint64 TrovaAutoEditHostCalls::routingIdOf(const QVariantMap &payload)
{
    return payload.value(key(Payload::RoutingId)).toLongLong();
}

qint64 TrovaAutoEditHostCalls::sourceRoutingIdOf(const QVariantMap &payload)
{
    const QString source = key(Payload::SourceRoutingId);
    // Tests for presence, not for zero: a source of 0 with routing id 7 gives 0, while no source
    // field gives 7.
    return payload.contains(source) ? payload.value(source).toLongLong() : routingIdOf(payload);
}

QString TrovaAutoEditHostCalls::triggerNameOf(const QVariantMap &payload)
{
    // Trimming makes a name of blanks only come out empty.
    return payload.value(key(Payload::TriggerName)).toString().trimmed();
}

int TrovaAutoEditHostCalls::scriptTypeOf(const QVariantMap &payload)
{
    return payload.value(key(Payload::ScriptType)).toInt();
}

qint64 TrovaAutoEditHostCalls::executiveRoutingIdOf(const QVariantMap &payload)
{
    return payload.value(key(Payload::ExecutiveRoutingId)).toLongLong();
}

QString TrovaAutoEditHostCalls::participantKindOf(const QVariantMap &payload)
{
    return payload.value(key(Payload::ParticipantKind)).toString();
}

QString TrovaAutoEditHostCalls::controllerNameOf(const QVariantMap &data)
{
    return data.value(key(AnswerData::ControllerName)).toString();
}

QVariantMap TrovaAutoEditHostCalls::previewOf(const QVariantMap &data)
{
    return data.value(key(AnswerData::Preview)).toMap();
}

QVariantMap TrovaAutoEditHostCalls::previewCountsOf(const QVariantMap &data)
{
    // The rows are removed from a local copy, so data still holds the full preview.
    QVariantMap preview = previewOf(data);
    preview.remove(key(TrajectoryImport::Objects));
    preview.remove(key(TrajectoryImport::Records));
    return preview;
}

QString TrovaAutoEditHostCalls::modelTypeOf(const QVariantMap &payload)
{
    return payload.value(key(ModelParameter::ModelType)).toString();
}

QVariantMap TrovaAutoEditHostCalls::modelValuesOf(const QVariantMap &payload)
{
    return payload.value(key(ModelParameter::Values)).toMap();
}

QVariantMap TrovaAutoEditHostCalls::withModelValues(const QVariantMap &payload, const QVariantMap &values)
{
    QVariantMap changed = payload;
    // Replaces the whole values map without merging; values missing from the new map are gone.
    changed.insert(key(ModelParameter::Values), values);
    return changed;
}
