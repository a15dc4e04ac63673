/*
 * Fills a table of named tools whose handlers take two maps and answer with one. The handlers
 * capture the window and read its network, egos and simulation when they are called, so an answer
 * shows the state at that moment and not at registration. Reading tools build their maps here,
 * while the run tools hand over to the window's run commands.
 */
#include "HostMainWindow.h"

#include "HostEgos.h"
#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

// The automation tools: run control, the run's state, the scene list and the
// vehicles under test. The run tools answer as the run commands do.

void HostMainWindow::registerAutomationTools()
{
    mAutomationTools = std::make_unique<HostAutomationTools>();
    HostAutomationTools &tools = *mAutomationTools;
    // The names are read at the call, so tools added after this one are listed too.
    tools.add(AutomationTool::Methods, [this](const QVariantMap &, const QVariantMap &) {
        return QVariantMap{{QLatin1String(AutomationTool::MethodNames), mAutomationTools->names()}};
    });
    tools.add(AutomationTool::RunState, [this](const QVariantMap &, const QVariantMap &) {
        // Without an open network only the runtime state is reported instead of a snapshot.
        QVariantMap state = mNetOpen ? snapshot(false) : runtimeState();
        // Callers outside the workbench read plain values: no events, the
        // vehicles as the maps of the full snapshot.
        state.remove(QLatin1String(Snapshot::RuntimeEventItems));
        // The value is replaced in place through the iterator; a state without vehicles does not
        // gain the key.
        const auto vehicles = state.find(QLatin1String(Snapshot::VehicleItems));
        if (vehicles != state.end())
            *vehicles = vehicles->toList();
        return state;
    });
    tools.add(AutomationTool::RunStart,
              [this](const QVariantMap &arguments, const QVariantMap &) { return startCommand(arguments, false); });
    // Pause and resume pass a fixed target state, so a repeated call asks for the same state again
    // and never toggles.
    tools.add(AutomationTool::RunPause,
              [this](const QVariantMap &, const QVariantMap &) { return pauseCommand(true); });
    tools.add(AutomationTool::RunResume,
              [this](const QVariantMap &, const QVariantMap &) { return pauseCommand(false); });
    tools.add(AutomationTool::RunStop, [this](const QVariantMap &, const QVariantMap &) { return stopCommand(); });
    tools.add(AutomationTool::SceneList, [this](const QVariantMap &, const QVariantMap &) {
        QVariantList items;
        // The key is the kind's prefix followed by the id, so id 7 gives the prefix and then 7.
        // beginContinuousDraftCommand reads the id back with the same ContinuousPrefix.
        const auto item = [](const char *prefix, qint64 id, const QString &name, const char *kind) {
            return QVariantMap{{QLatin1String(AutomationTool::SceneKey), QLatin1String(prefix) + QString::number(id)},
                               {QLatin1String(AutomationTool::SceneName), name},
                               {QLatin1String(AutomationTool::SceneKind), QLatin1String(kind)}};
        };
        // With no network open the caller gets an empty list, not a failure.
        if (mNetOpen) {
            for (const TROVA_NET::RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes())
                items.append(item(SceneLibraryWord::ScenePrefix, scene.id, scene.name, SceneLibraryWord::Fragment));
            for (const TROVA_NET::RoadContinuousScene &scene : mNet.sceneLibrary().continuousScenes())
                items.append(
                    item(SceneLibraryWord::ContinuousPrefix, scene.id, scene.name, SceneLibraryWord::Continuous));
        }
        return QVariantMap{{QLatin1String(AnswerData::Items), items}};
    });
    tools.add(AutomationTool::ExternalEgoList, [this](const QVariantMap &, const QVariantMap &) {
        return QVariantMap{{QLatin1String(AnswerData::Items), mEgos->items(mNet.externalEgos())}};
    });
}
