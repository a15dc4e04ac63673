/*
 * Registers the commands for the vehicles under test, keyboard driving and the agent gateway, and
 * adds their state to the snapshots. Creating, updating or removing a record works on a copy of
 * the network's list; only a copy that passed the checks reaches changeEgos, which stores it,
 * records the history step and informs mEgos. The keyboard driving commands get a Run from
 * manualDriveRun, built anew per call, so they are judged against the run of that moment.
 * registerEgoCommands creates mEgos, so it must come before changeEgos and putEgoKeys, which use
 * it unchecked.
 */
#include "HostMainWindow.h"

#include "HostAgentGateway.h"
#include "HostEgoRecords.h"
#include "HostEgos.h"
#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadExternalEgo;

// The vehicles under test: the user's records (kept in the network's file,
// a step of the history per change), the links to their controllers,
// keyboard driving, and the local gateway for agents.

void HostMainWindow::registerEgoCommands()
{
    // Both objects take the window as parent, so Qt deletes them with it. The command lambdas
    // below capture only the window and reach mEgos and mGateway through it when a command
    // arrives.
    mEgos = new HostEgos(this);
    // The gateway serves the automation tools (HostMainWindowAutomation.cpp).
    mGateway = new HostAgentGateway(
        [this](const QString &method, const QVariantMap &params, QVariantMap *result) {
            // The tools are looked up when a call comes in, not here, so mAutomationTools need not
            // be set yet while the commands are registered.
            return mAutomationTools->invoke(method, params, {}, result);
        },
        this);

    mCommands.add(Command::ExternalEgoList, [this](const QVariantMap &) {
        return HostCommandTable::answer(true, QString(),
                                        {{QLatin1String(AnswerData::Items), mEgos->items(mNet.externalEgos())}});
    });
    mCommands.add(Command::ExternalEgoCreate, [this](const QVariantMap &p) { return saveEgoCommand(p, true); });
    mCommands.add(Command::ExternalEgoUpdate, [this](const QVariantMap &p) { return saveEgoCommand(p, false); });
    mCommands.add(Command::ExternalEgoRemove, [this](const QVariantMap &p) { return removeEgoCommand(p); });
    for (const char *key : {Command::ExternalCommunicationTest, Command::ExternalCommunicationStart,
                            Command::ExternalCommunicationStop, Command::ExternalCommunicationStatus}) {
        // The four link commands share one handler. The key is copied into a string of the
        // lambda's own, which tells linkCommand which of the four was sent.
        const QString command = QLatin1String(key);
        mCommands.add(key, [this, command](const QVariantMap &p) {
            if (!mNetOpen)
                return fail(QStringLiteral("当前没有打开的路网。"));
            return mEgos->linkCommand(command, p, mNet.externalEgos());
        });
    }
    mCommands.add(Command::ManualDriveArm,
                  [this](const QVariantMap &p) { return mEgos->manualDrive().arm(p, manualDriveRun()); });
    mCommands.add(Command::ManualDrivePlace,
                  [this](const QVariantMap &p) { return mEgos->manualDrive().place(p, manualDriveRun(), mNet); });
    mCommands.add(Command::ManualDriveKey,
                  [this](const QVariantMap &p) { return mEgos->manualDrive().key(p, manualDriveRun()); });
    mCommands.add(Command::ManualDriveCancel,
                  [this](const QVariantMap &) { return mEgos->manualDrive().cancel(manualDriveRun()); });
    mCommands.add(Command::ManualDriveNeutralize,
                  [this](const QVariantMap &) { return mEgos->manualDrive().neutralize(manualDriveRun()); });
    mCommands.add(Command::AutomationGatewayConfigure, [this](const QVariantMap &p) {
        const QVariant port = p.value(QLatin1String(AgentGateway::Port));
        bool isNumber = false;
        const int number = port.toInt(&isNumber);
        const bool enabled = p.value(QLatin1String(AgentGateway::Enabled)).toBool();
        // Switching off needs no port: toInt leaves number at 0 when the port is missing or is no
        // number, and the first branch passes that on. The second branch is taken only when
        // switching on without a numeric port. An empty return means success; a refusal is
        // answered together with the gateway's status.
        const QString error = isNumber || !enabled
                                  ? mGateway->configure(enabled, number)
                                  : mGateway->configure(enabled, 0);
        if (!error.isEmpty())
            return HostCommandTable::answer(false, error, mGateway->status());
        return HostCommandTable::answer(true,
                                        enabled ? QStringLiteral("智能体接入服务已在 127.0.0.1:%1 上开启。").arg(number)
                                                : QStringLiteral("智能体接入服务已关闭。"),
                                        mGateway->status());
    });
    mCommands.add(Command::AutomationGatewayStatus, [this](const QVariantMap &) {
        return HostCommandTable::answer(true, QString(), mGateway->status());
    });
}

// Describes the run as keyboard driving sees it. A running preview gives available and preview
// both true; pausing it turns only available false. A live run gives available true and preview
// false, and with no run both are false. Session and generation together identify the run, as in
// the run id startCommand builds.
HostManualDrive::Run HostMainWindow::manualDriveRun() const
{
    HostManualDrive::Run run;
    run.vehicles = mSimulation.drivenVehicles();
    run.session = mSessionToken;
    run.generation = mSimulation.generation();
    run.available = mSimulation.active() && (mSimulation.live() || !mSimulation.paused());
    run.preview = mSimulation.active() && !mSimulation.live();
    return run;
}

// A change of the records is a step of the history; while a run goes the
// records stay as they are.
QVariantMap HostMainWindow::changeEgos(const QString &label, const QList<RoadExternalEgo> &egos,
                                       const QString &done)
{
    // The state before must be taken ahead of setExternalEgos, or the history step would hold the
    // new records on both sides. The callers have already checked that a network is open and no
    // run is active.
    const HostDocumentState before = documentState();
    mNet.setExternalEgos(egos);
    mHistory.record(label, before, documentState());
    mEgos->takeRecords(egos);
    return HostCommandTable::answer(true, done, historyData(), true);
}

QVariantMap HostMainWindow::saveEgoCommand(const QVariantMap &payload, bool create)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (mSimulation.active())
        return fail(QStringLiteral("仿真运行中不能修改被测车辆配置。"));
    QList<RoadExternalEgo> egos = mNet.externalEgos();
    RoadExternalEgo ego;
    int index = -1;
    if (create) {
        // A new id is one above the highest in use, and at least 1: ids 1 and 4 give 5, an empty
        // list gives 1. A gap such as 2 is not filled.
        ego.id = 1;
        for (const RoadExternalEgo &e : egos)
            ego.id = std::max(ego.id, e.id + 1);
    } else {
        // A missing or non-numeric id reads as 0, which creation never gives out. Negative ids
        // stand for built-in vehicles, which have no record here, and get their own message.
        const qint64 id = payload.value(QLatin1String(ExternalEgoItem::Id)).toLongLong();
        for (int i = 0; i < egos.size(); ++i) {
            if (egos[i].id == id)
                index = i;
        }
        if (index < 0)
            return fail(id < 0 ? QStringLiteral("内置车辆不能修改。")
                               : QStringLiteral("没有标识为 %1 的用户被测车辆。").arg(id));
        ego = egos[index];
    }
    QString reason;
    // The payload is read over a local record, a fresh one or a copy of the stored one, so a
    // refusal here or in the name check leaves the network and the history untouched.
    if (!HostEgoRecords::read(payload, &ego, &reason))
        return fail(reason);
    // On an update the list still holds the record as it was, so its id goes along to tell it from
    // the others.
    reason = HostEgoRecords::nameRefusal(egos, ego.name, ego.id);
    if (!reason.isEmpty())
        return fail(reason);
    if (create)
        egos.append(ego);
    else
        egos[index] = ego;
    return changeEgos(create ? QStringLiteral("新增被测车辆") : QStringLiteral("修改被测车辆"), egos,
                      create ? QStringLiteral("已新增被测车辆“%1”。").arg(ego.name)
                             : QStringLiteral("被测车辆“%1”已保存。").arg(ego.name));
}

QVariantMap HostMainWindow::removeEgoCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (mSimulation.active())
        return fail(QStringLiteral("仿真运行中不能修改被测车辆配置。"));
    const qint64 id = payload.value(QLatin1String(ExternalEgoItem::Id)).toLongLong();
    QList<RoadExternalEgo> egos = mNet.externalEgos();
    for (int i = 0; i < egos.size(); ++i) {
        if (egos[i].id != id)
            continue;
        // Taking the record out shifts the later indexes, which does no harm as the loop is left
        // at once. The name is kept for the answer.
        const QString name = egos.takeAt(i).name;
        return changeEgos(QStringLiteral("删除被测车辆"), egos, QStringLiteral("已删除被测车辆“%1”。").arg(name));
    }
    return fail(id < 0 ? QStringLiteral("内置车辆不能删除。") : QStringLiteral("没有标识为 %1 的用户被测车辆。").arg(id));
}

// The snapshot's vehicles under test, the keyboard driving, and the run's
// vehicles, the driven ones named as the egos they are: typed in the runtime
// snapshot, a list of maps in the full one.
void HostMainWindow::putEgoKeys(QVariantMap &map, bool full) const
{
    map.insert(QLatin1String(Snapshot::ManualDrive), mEgos->manualDrive().state(manualDriveRun()));
    if (full)
        map.insert(QLatin1String(Snapshot::ExternalEgoItems), mEgos->items(mNet.externalEgos()));
    TrovaAutoRuntimeVehicleItems vehicles = mSimulation.vehicleItems();
    for (int i = 0; i < vehicles.size(); ++i) {
        // Driven vehicles have raw ids from FirstId upwards; lower ones are the network's own
        // traffic and stay as they are.
        if (vehicles.vehicles.at(i).rawId < TROVA_MODEL::DrivenVehicles::FirstId)
            continue;
        TrovaAutoRuntimeVehicle &item = vehicles.vehicles[i];
        item.spellTexts();
        item.name = mEgos->drivenName(item.rawId);
        item.role = QStringLiteral("ego");
        item.external = true;
        item.manualDriveSlot = mEgos->manualDrive().slotOf(item.rawId);
        // The flag is added to those already set, so the item's other keys are kept.
        item.keys |= TrovaAutoRuntimeVehicle::ManualDriveSlot;
    }
    map.insert(QLatin1String(Snapshot::VehicleItems), full ? QVariant(vehicles.toList()) : vehicles.toVariant());
}
