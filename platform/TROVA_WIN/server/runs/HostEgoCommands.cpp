/*
 * Keeps the user's records of vehicles under test and passes the link and keyboard driving
 * commands on to the session's egos. Creating, updating and removing share one path: check that a
 * network is open and no run is active, edit a copy of the network's list, then hand the whole
 * copy to change(). That puts it into the network, records the history step and gives the egos the
 * new list. A refusal along the way returns before change(), so the network keeps its old records.
 */
#include "HostEgoCommands.h"

#include "HostEgoRecords.h"
#include "HostEgos.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadExternalEgo;

namespace {

// Where in `egos` the user's ego the payload names is; -1 with the refusal
// (`builtIn` for a built-in vehicle) where it names none.
int egoIndex(const QList<RoadExternalEgo> &egos, const QVariantMap &payload, const QString &builtIn, QString *refusal)
{
    const QVariant value = payload.value(QLatin1String(ExternalEgoItem::Id));
    qint64 id = 0;
    // With a value that is no whole number the loop does not run at all, and the refusal quotes
    // the value as it was sent.
    const bool isId = HostValues::wholeNumber(value, &id);
    for (int i = 0; i < egos.size() && isId; ++i) {
        if (egos[i].id == id)
            return i;
    }
    *refusal =
        isId && id < 0 ? builtIn : QStringLiteral("没有标识为 %1 的用户被测车辆。").arg(HostValues::quoted(value));
    return -1;
}

} // namespace

HostEgoCommands::HostEgoCommands(HostSession &session)
    : HostCommandArea(session)
{
}

void HostEgoCommands::addTo(HostCommandTable &table)
{
    table.add(Command::ExternalEgoList, [this](const QVariantMap &) {
        return answer(true, QString(),
                      {{QLatin1String(AnswerData::Items), mSession.egos().items(net().externalEgos())}});
    });
    table.add(Command::ExternalEgoCreate, [this](const QVariantMap &p) { return save(p, true); });
    table.add(Command::ExternalEgoUpdate, [this](const QVariantMap &p) { return save(p, false); });
    table.add(Command::ExternalEgoRemove, [this](const QVariantMap &p) { return remove(p); });
    for (const char *key : {Command::ExternalCommunicationTest, Command::ExternalCommunicationStart,
                            Command::ExternalCommunicationStop, Command::ExternalCommunicationStatus}) {
        // The handler outlives this loop, so it captures its own copy of the command word, by
        // which linkCommand tells the four commands apart.
        const QString command = QLatin1String(key);
        table.add(key, [this, command](const QVariantMap &p) {
            if (!mSession.isOpen())
                return fail(QStringLiteral("当前没有打开的路网。"));
            return mSession.egos().linkCommand(command, p, net().externalEgos());
        });
    }
    table.add(Command::ManualDriveArm, [this](const QVariantMap &p) { return manualDrive().arm(p, run()); });
    table.add(Command::ManualDrivePlace, [this](const QVariantMap &p) { return manualDrive().place(p, run(), net()); });
    table.add(Command::ManualDriveKey, [this](const QVariantMap &p) { return manualDrive().key(p, run()); });
    table.add(Command::ManualDriveCancel, [this](const QVariantMap &) { return manualDrive().cancel(run()); });
    table.add(Command::ManualDriveNeutralize, [this](const QVariantMap &) { return manualDrive().neutralize(run()); });
}

HostManualDrive &HostEgoCommands::manualDrive() const
{
    return mSession.egos().manualDrive();
}

// A change of the records is a step of the history; while a run goes the
// records stay as they are.
QVariantMap HostEgoCommands::change(const QString &label, const QList<RoadExternalEgo> &egos, const QString &done)
{
    // Taken before the network changes: the history step needs the state on both sides of
    // setExternalEgos.
    const HostDocumentState before = mSession.documentState();
    net().setExternalEgos(egos);
    history().record(label, before, mSession.documentState());
    // The egos get the same list as the network, so the two do not drift apart after an edit.
    mSession.egos().takeRecords(egos);
    return answer(true, done, mSession.historyData(), true);
}

QVariantMap HostEgoCommands::save(const QVariantMap &payload, bool create)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (simulation().active())
        return fail(QStringLiteral("仿真运行中不能修改被测车辆配置。"));
    // A copy: nothing reaches the network until the record has been read and its name accepted.
    QList<RoadExternalEgo> egos = net().externalEgos();
    RoadExternalEgo ego;
    int index = -1;
    if (create) {
        ego.id = 1;
        // The new id is one above the highest in use, and at least 1: records 1 and 4 give 5, an
        // empty list gives 1. Gaps are not filled.
        for (const RoadExternalEgo &e : egos)
            ego.id = std::max(ego.id, e.id + 1);
    } else {
        QString refusal;
        index = egoIndex(egos, payload, QStringLiteral("内置车辆不能修改。"), &refusal);
        if (index < 0)
            return fail(refusal);
        // The payload is read over the stored record, which keeps the id and position it was found
        // with.
        ego = egos[index];
    }
    QString reason;
    if (!HostEgoRecords::read(payload, &ego, &reason))
        return fail(reason);
    reason = HostEgoRecords::nameRefusal(egos, ego.name, ego.id);
    if (!reason.isEmpty())
        return fail(reason);
    if (create)
        egos.append(ego);
    else
        egos[index] = ego;
    return change(create ? QStringLiteral("新增被测车辆") : QStringLiteral("修改被测车辆"), egos,
                  create ? QStringLiteral("已新增被测车辆“%1”。").arg(ego.name)
                         : QStringLiteral("被测车辆“%1”已保存。").arg(ego.name));
}

QVariantMap HostEgoCommands::remove(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (simulation().active())
        return fail(QStringLiteral("仿真运行中不能修改被测车辆配置。"));
    QList<RoadExternalEgo> egos = net().externalEgos();
    QString refusal;
    const int index = egoIndex(egos, payload, QStringLiteral("内置车辆不能删除。"), &refusal);
    if (index < 0)
        return fail(refusal);
    // takeAt removes the record and returns it, so the name for the answer has to be kept from
    // this one call.
    const QString name = egos.takeAt(index).name;
    return change(QStringLiteral("删除被测车辆"), egos, QStringLiteral("已删除被测车辆“%1”。").arg(name));
}
