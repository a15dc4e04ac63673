/*
 * Registers the automation tools by name and answers the commands that configure and query the
 * gateway. Each tool is a small function from arguments to a map: the run tools call the run
 * commands, the state tool reads the snapshots, and the lists come from the session and its
 * network. The gateway is given a callback into the same tool table, so a method called through it
 * runs the same function as one called through tools(). The table is filled in the constructor,
 * before a caller can reach it.
 */
#include "HostAutomationCommands.h"

#include "HostAgentGateway.h"
#include "HostEgos.h"
#include "HostRunCommands.h"
#include "HostSnapshots.h"
#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

HostAutomationCommands::HostAutomationCommands(HostSession &session, HostRunCommands &runs, HostSnapshots &snapshots)
    : HostCommandArea(session)
    , mRuns(runs)
    , mSnapshots(snapshots)
    , mGateway(std::make_unique<HostAgentGateway>(
          [this](const QString &method, const QVariantMap &params, QVariantMap *result) {
              // mTools is declared before mGateway, so it is built first and destroyed last.
              // Swapping the two members would leave the gateway holding a callback into a table
              // already gone.
              return mTools.invoke(method, params, {}, result);
          }))
{
    addTools();
}

// Defined here, where HostAgentGateway is a complete type: the header only declares it forward,
// and the unique_ptr needs the full type to delete it.
HostAutomationCommands::~HostAutomationCommands() = default;

void HostAutomationCommands::addTo(HostCommandTable &table)
{
    table.add(Command::AutomationGatewayConfigure, [this](const QVariantMap &p) { return configureGateway(p); });
    table.add(Command::AutomationGatewayStatus,
              [this](const QVariantMap &) { return answer(true, QString(), mGateway->status()); });
}

void HostAutomationCommands::addTools()
{
    mTools.add(AutomationTool::Methods, [this](const QVariantMap &, const QVariantMap &) {
        return QVariantMap{{QLatin1String(AutomationTool::MethodNames), mTools.names()}};
    });
    mTools.add(AutomationTool::RunState, [this](const QVariantMap &, const QVariantMap &) {
        // Without an open network the state is just the running and paused flags, and the edits
        // below find no key to change.
        QVariantMap state = mSession.isOpen() ? mSnapshots.snapshot(false) : mSnapshots.runtimeState();
        // Callers outside the workbench read plain values: no events, the
        // vehicles as the maps of the full snapshot.
        state.remove(QLatin1String(Snapshot::RuntimeEventItems));
        const auto vehicles = state.find(QLatin1String(Snapshot::VehicleItems));
        if (vehicles != state.end())
            *vehicles = vehicles->toList();
        return state;
    });
    // Live is passed as false, so this starts a preview whatever mode the arguments name.
    mTools.add(AutomationTool::RunStart,
               [this](const QVariantMap &arguments, const QVariantMap &) { return mRuns.start(arguments, false); });
    mTools.add(AutomationTool::RunPause,
               [this](const QVariantMap &, const QVariantMap &) { return mRuns.pause(true); });
    mTools.add(AutomationTool::RunResume,
               [this](const QVariantMap &, const QVariantMap &) { return mRuns.pause(false); });
    mTools.add(AutomationTool::RunStop, [this](const QVariantMap &, const QVariantMap &) { return mRuns.stop(); });
    mTools.add(AutomationTool::SceneList, [this](const QVariantMap &, const QVariantMap &) {
        QVariantList items;
        // The key is the prefix followed by the id, so a fragment scene 7 and a continuous scene 7
        // are told apart by their prefixes.
        const auto item = [](const char *prefix, qint64 id, const QString &name, const char *kind) {
            return QVariantMap{{QLatin1String(AutomationTool::SceneKey), QLatin1String(prefix) + QString::number(id)},
                               {QLatin1String(AutomationTool::SceneName), name},
                               {QLatin1String(AutomationTool::SceneKind), QLatin1String(kind)}};
        };
        if (mSession.isOpen()) {
            for (const TROVA_NET::RoadFragmentScene &scene : net().sceneLibrary().fragmentScenes())
                items.append(item(SceneLibraryWord::ScenePrefix, scene.id, scene.name, SceneLibraryWord::Fragment));
            for (const TROVA_NET::RoadContinuousScene &scene : net().sceneLibrary().continuousScenes())
                items.append(
                    item(SceneLibraryWord::ContinuousPrefix, scene.id, scene.name, SceneLibraryWord::Continuous));
        }
        return QVariantMap{{QLatin1String(AnswerData::Items), items}};
    });
    mTools.add(AutomationTool::ExternalEgoList, [this](const QVariantMap &, const QVariantMap &) {
        return QVariantMap{{QLatin1String(AnswerData::Items), mSession.egos().items(net().externalEgos())}};
    });
}

QVariantMap HostAutomationCommands::configureGateway(const QVariantMap &payload)
{
    const QVariant port = payload.value(QLatin1String(AgentGateway::Port));
    bool isNumber = false;
    // A port that is missing or not a number gives 0 here, and 0 is what the gateway is then
    // handed. Switching it off needs no port.
    const int number = port.toInt(&isNumber);
    const bool enabled = payload.value(QLatin1String(AgentGateway::Enabled)).toBool();
    const QString error = isNumber || !enabled ? mGateway->configure(enabled, number) : mGateway->configure(enabled, 0);
    if (!error.isEmpty())
        return answer(false, error, mGateway->status());
    return answer(true,
                  enabled ? QStringLiteral("智能体接入服务已在 127.0.0.1:%1 上开启。").arg(number)
                          : QStringLiteral("智能体接入服务已关闭。"),
                  mGateway->status());
}
