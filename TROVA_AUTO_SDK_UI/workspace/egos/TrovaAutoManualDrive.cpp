/*
 * Keeps the manual driving state of two slots and sends the commands for it to the host. Canvas
 * events and the placement toggle all go through one method, which ties a command to the current
 * run, sends it and takes over whatever state the answer holds. Taking a state fills its gaps,
 * passes the placement and input modes to the canvas and signals a change. Deliberate actions are
 * reported to the user; key and neutralise commands run quietly.
 */
#include "TrovaAutoManualDrive.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoHostProtocol;

namespace {

// An idle slot, used for a slot the host's state leaves out. The key names are pulled in for this
// function only, as the protocol has other groups with names in common, such as Slot.
QVariantMap slotMap(const QString &slot, const QString &keyHint, const QString &colour)
{
    using namespace ManualDriveState;
    return {{QLatin1String(Slot), slot},
            {QLatin1String(KeyHint), keyHint},
            {QLatin1String(Color), colour},
            {QLatin1String(State), QStringLiteral("empty")},
            {QLatin1String(StatusText), QStringLiteral("空闲")}};
}

QString operationTitle(const QString &commandKey)
{
    if (commandKey == QLatin1String(Command::ManualDriveArm))
        return QStringLiteral("启用手动驾驶");
    if (commandKey == QLatin1String(Command::ManualDriveCancel))
        return QStringLiteral("取消手动驾驶放置");
    if (commandKey == QLatin1String(Command::ManualDrivePlace))
        return QStringLiteral("创建手动驾驶主车");
    // A command without a title of its own is logged under its key.
    return commandKey;
}

} // namespace

TrovaAutoManualDrive::TrovaAutoManualDrive(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mMessages(messages)
{
    // An empty map yields the full set of defaults, so later reads find every filled key. This
    // already asks the context for the run state and the canvas, so the context must be usable by
    // now.
    setState(QVariantMap());
}

void TrovaAutoManualDrive::setState(const QVariantMap &manualDrive)
{
    using namespace ManualDriveState;
    QVariantMap state = manualDrive;
    // Adds a key only when it is missing, so whatever the host sent is kept.
    const auto fill = [&state](const char *key, const QVariant &value) {
        if (!state.contains(QLatin1String(key)))
            state.insert(QLatin1String(key), value);
    };
    fill(SlotA, slotMap(QStringLiteral("A"), QStringLiteral("W / A / S / D"), QStringLiteral("#FF00FF")));
    fill(SlotB, slotMap(QStringLiteral("B"), QStringLiteral("↑ / ← / ↓ / →"), QStringLiteral("#CD78D4")));
    // Must follow the two slots: the list is built from their final values, whether sent by the
    // host or filled in.
    fill(Slots, QVariantList{state.value(QLatin1String(SlotA)), state.value(QLatin1String(SlotB))});
    fill(PlacementArmed, false);
    fill(ControlActive, false);
    const QString unavailable = QStringLiteral("手动驾驶仅可在实车仿真或未暂停的虚拟仿真中使用。");
    // Without the host's word, availability follows the run state at this moment, and the
    // exception and input flags are overwritten to match. In a running preview with control
    // active, all three become true; in a live run the exception is false. A map that already has
    // the key is not worked out again, even if the run has changed since.
    if (!state.contains(QLatin1String(Available))) {
        using Run = TrovaAutoStateWords::Run;
        const Run run = mContext.simulationState();
        const bool available = run == Run::LiveRunning || run == Run::PreviewRunning;
        state.insert(QLatin1String(Available), available);
        state.insert(QLatin1String(PreviewTwoDException), run == Run::PreviewRunning);
        state.insert(QLatin1String(InputEnabled), available && state.value(QLatin1String(ControlActive)).toBool());
        state.insert(QLatin1String(AvailabilityReason), available ? QString() : unavailable);
    } else if (!state.contains(QLatin1String(AvailabilityReason))) {
        state.insert(QLatin1String(AvailabilityReason),
                     state.value(QLatin1String(Available)).toBool() ? QString() : unavailable);
    }
    // Done before the comparison below, so the canvas gets its modes even when the state is
    // unchanged. Placement needs both availability and arming; a missing input flag reads as
    // false.
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->setManualDrivePlacementMode(state.value(QLatin1String(Available)).toBool()
                                                && state.value(QLatin1String(PlacementArmed)).toBool(),
                                            state.value(QLatin1String(InputEnabled)).toBool());
    if (state == mState)
        return;
    mState = state;
    emit stateChanged();
}

bool TrovaAutoManualDrive::execute(const QString &commandKey, QVariantMap payload, bool reported)
{
    TrovaAutoProjectOpenService *service = mContext.service();
    if (!service) {
        if (reported)
            mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法执行手动驾驶命令。"),
                                     TrovaAutoMessageWords::Error);
        return false;
    }
    // Cancel and neutralise always reach the host: they only let go.
    if (commandKey != QLatin1String(Command::ManualDriveCancel)
        && commandKey != QLatin1String(Command::ManualDriveNeutralize)) {
        const quint64 sessionToken = mContext.projectSessionToken();
        const quint64 runGeneration = mContext.runGeneration();
        // Zero for either number means there is no run to address, so nothing is sent. An
        // unreported command, such as a key, is dropped here without a trace.
        if (sessionToken == 0 || runGeneration == 0) {
            if (reported)
                mMessages.setUserMessage(QStringLiteral("当前运行批次尚未就绪，不能执行手动驾驶命令。"),
                                         TrovaAutoMessageWords::Warning);
            return false;
        }
        // Both numbers go with the command so that it names the project session and run it was
        // meant for.
        payload.insert(QLatin1String(EgoPayload::ProjectSessionToken), sessionToken);
        payload.insert(QLatin1String(EgoPayload::RunGeneration), runGeneration);
    }
    const TrovaAutoWorkspaceCommandResult result = service->runWorkspaceCommand(commandKey, payload);
    // Read from failed answers too. An empty map is skipped because taking it would reset the
    // state to the defaults.
    const QVariantMap manualDrive = result.data.value(QLatin1String(Snapshot::ManualDrive)).toMap();
    if (!manualDrive.isEmpty())
        setState(manualDrive);
    if (reported) {
        const QString level = !result.level.isEmpty() ? result.level
                              : result.success        ? TrovaAutoMessageWords::Info
                                                      : TrovaAutoMessageWords::Warning;
        mMessages.setUserMessage(result.message, level);
        mMessages.appendOperationLog(operationTitle(commandKey), QStringLiteral("runtime"),
                                     result.success ? QStringLiteral("完成") : QStringLiteral("失败"), result.message,
                                     level);
    } else if (!result.success) {
        // A rejected quiet command goes to the program's log only, leaving the user's message and
        // the operation log alone.
        qWarning("TROVA DUDA manual drive background command rejected: %s %s", qUtf8Printable(commandKey),
                 qUtf8Printable(result.message));
    }
    return result.success;
}

void TrovaAutoManualDrive::place(double sceneX, double sceneY, bool secondSlot)
{
    // The result is not passed back to the canvas; the user learns of a refusal from the reported
    // message.
    execute(QLatin1String(Command::ManualDrivePlace),
            {{QLatin1String(EgoPayload::Slot), secondSlot ? QStringLiteral("B") : QStringLiteral("A")},
             {QLatin1String(EgoPayload::SceneX), sceneX},
             {QLatin1String(EgoPayload::SceneY), sceneY}},
            true);
}

void TrovaAutoManualDrive::sendKey(int key, bool pressed)
{
    // Press and release are separate commands, so reporting them would add a row to the operation
    // log for each.
    execute(QLatin1String(Command::ManualDriveKey),
            {{QLatin1String(EgoPayload::Key), key}, {QLatin1String(EgoPayload::Pressed), pressed}}, false);
}

void TrovaAutoManualDrive::cancelFromCanvas()
{
    execute(QLatin1String(Command::ManualDriveCancel), QVariantMap(), true);
}

void TrovaAutoManualDrive::neutralizeFromCanvas()
{
    execute(QLatin1String(Command::ManualDriveNeutralize), QVariantMap(), false);
}

bool TrovaAutoManualDrive::togglePlacement()
{
    // Decided by the last state taken, not by the last click: if an answer brings no new state,
    // the next call sends the same command again.
    const bool armed = mState.value(QLatin1String(ManualDriveState::PlacementArmed)).toBool();
    return execute(QLatin1String(armed ? Command::ManualDriveCancel : Command::ManualDriveArm), QVariantMap(), true);
}

bool TrovaAutoManualDrive::takeOverSelectedVehicle(const QString &slot, const QVariantMap &summary)
{
    QString refusal;
    // The first check that fails supplies the message. An empty summary reads as having no data,
    // so it gets the request to select a vehicle.
    if (slot != QLatin1String("A") && slot != QLatin1String("B")) {
        refusal = QStringLiteral("手动驾驶位仅支持 A 或 B。");
    } else if (!summary.value(QStringLiteral("hasData")).toBool()) {
        refusal = QStringLiteral("请先在单车数据中选择运行中的背景机动车。");
    } else if (!summary.value(QStringLiteral("manualDriveEligible")).toBool()) {
        // The summary's own reason is preferred; the general text stands in when it is blank.
        const QString reason = summary.value(QStringLiteral("manualDriveEligibilityReason")).toString();
        refusal = reason.isEmpty() ? QStringLiteral("当前车辆不能接管为手动驾驶主车。") : reason;
    }
    if (refusal.isEmpty())
        refusal = QStringLiteral("当前车辆不能接管为手动驾驶主车。");
    mMessages.setUserMessage(refusal, TrovaAutoMessageWords::Warning);
    return false;
}
