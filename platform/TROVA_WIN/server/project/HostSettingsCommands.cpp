/*
 * Answers the commands for the simulation's display options and for the basic properties of a
 * scene or of the whole network. The display options live in this object: a change is checked as a
 * whole, merged, and announced through the session, without touching the network or its history.
 * The basic properties live in the network; editorData() gathers them for both reading and saving.
 * saveBasic() prepares everything on copies and writes them back only when each check has passed.
 */
#include "HostSettingsCommands.h"

#include "HostSceneItems.h"
#include "HostSceneLibraryEditor.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <limits>

using namespace TrovaAutoHostProtocol;

namespace {

// The display options and whether each is on at first.
const QPair<const char *, bool> VisualizationDefaults[] = {
    {VisualizationOption::ObstacleAffectArea, true},
    {VisualizationOption::LaneChangeTrajectory, false},
    {VisualizationOption::LateralMoveTrajectory, false},
    {VisualizationOption::DetourVisualization, true},
    {VisualizationOption::ExternalVehiclePredictTracePolygon, false},
    {VisualizationOption::TrajectoryVehiclePredictTracePolygon, false},
    {VisualizationOption::AffectedVehiclePredictTracePolygon, false},
};

// Takes the payload's value of `key` into `target` when it is there and a
// whole number in [minimum, maximum]; a missing (null) value keeps `target`.
template<typename Number>
bool takeSetting(const QVariantMap &payload, const char *key, qint64 minimum, qint64 maximum, Number *target)
{
    // Returns false without touching `target` when the value is refused, so the caller can answer
    // with its own message. The range must fit Number, as the value is cast to it only after the
    // check. With a range starting at 1, for example, 0 is refused and a missing value is accepted
    // as no change.
    const QVariant value = payload.value(QLatin1String(key));
    if (value.isNull())
        return true;
    qint64 number = 0;
    if (!HostValues::wholeNumberOrDigits(value, &number) || number < minimum || number > maximum)
        return false;
    *target = Number(number);
    return true;
}

} // namespace

HostSettingsCommands::HostSettingsCommands(HostSession &session)
    : HostCommandArea(session)
{
    // These keys are the whole set of options: configureVisualization() refuses others, so later
    // inserts only replace values.
    for (const auto &option : VisualizationDefaults)
        mVisualizationOptions.insert(QLatin1String(option.first), option.second);
}

void HostSettingsCommands::addTo(HostCommandTable &table)
{
    // Needs no open network, as the options belong to this object.
    table.add(Command::SimulationVisualizationRead, [this](const QVariantMap &) {
        return answer(true, QStringLiteral("已读取仿真显示选项。"), mVisualizationOptions);
    });
    table.add(Command::SimulationVisualizationConfigure,
              [this](const QVariantMap &p) { return configureVisualization(p); });
    table.add(Command::EditorRead, [this](const QVariantMap &p) { return readEditor(p); });
    table.add(Command::EditorSaveBasic, [this](const QVariantMap &p) { return saveBasic(p); });
}

// Every option of the payload must be known and true or false; nothing
// changes otherwise.
QVariantMap HostSettingsCommands::configureVisualization(const QVariantMap &payload)
{
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        if (!mVisualizationOptions.contains(it.key()))
            return fail(QStringLiteral("未知的仿真显示选项：%1").arg(it.key()));
        // The exact type is asked for, so 1 or the text "true" is refused.
        if (it.value().userType() != QMetaType::Bool)
            return fail(QStringLiteral("仿真显示选项 %1 必须是开或关。").arg(it.key()));
    }
    // A second pass, so that a bad option late in the payload cannot leave the earlier ones
    // applied.
    for (auto it = payload.cbegin(); it != payload.cend(); ++it)
        mVisualizationOptions.insert(it.key(), it.value());
    // The full set goes out, not just the payload's part, so a listener needs no memory of earlier
    // values.
    mSession.setVisualizationOptions(mVisualizationOptions);
    return answer(true, QStringLiteral("仿真显示选项已应用。"), mVisualizationOptions);
}

// The selected scene's basic properties: its name, and the network's run
// settings, which every scene runs with.
QVariantMap HostSettingsCommands::readEditor(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    QVariantMap data;
    QString reason;
    // An empty scene key is valid and reads the network's run settings alone.
    if (!editorData(payload.value(QLatin1String(Payload::SceneId)).toString(), &data, &reason))
        return fail(reason);
    return answer(true, QStringLiteral("已读取基本属性。"), data);
}

// The network's basic run parameters, and for a scene's key also the
// scene's name (the payload's sceneName); a parameter the payload leaves
// out (or gives as null) keeps its value. One step of the history.
QVariantMap HostSettingsCommands::saveBasic(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString sceneKey = payload.value(QLatin1String(Payload::SceneId)).toString();
    QVariantMap data;
    QString reason;
    // Serves two ends: it refuses a key whose scene does not exist, and it fetches the present
    // name that the payload's is compared with below.
    if (!editorData(sceneKey, &data, &reason))
        return fail(reason);
    // A copy, so a parameter refused further down leaves the network as it was, even if earlier
    // ones were already taken.
    TROVA_NET::RoadRunSettings settings = net().runSettings();
    using Settings = TROVA_NET::RoadRunSettings;
    if (!takeSetting(payload, Payload::SimulationDurationSec, 1, std::numeric_limits<int>::max(),
                     &settings.durationSec))
        return fail(QStringLiteral("仿真时长必须是至少 1 秒的整数。"));
    if (!takeSetting(payload, Payload::SimulationAccuracy, 1, Settings::MaximumAccuracyHz, &settings.accuracyHz))
        return fail(QStringLiteral("仿真精度必须是 1–%1 HZ 的整数。").arg(Settings::MaximumAccuracyHz));
    if (!takeSetting(payload, Payload::SimulationMultiplier, 1, Settings::MaximumMultiplier, &settings.multiplier))
        return fail(QStringLiteral("仿真倍速必须是 1 到 %1 的整数。").arg(Settings::MaximumMultiplier));
    if (!takeSetting(payload, Payload::RandomSeed, 0, std::numeric_limits<qint64>::max(), &settings.randomSeed))
        return fail(QStringLiteral("随机种子必须是不小于 0 的整数。"));

    // The rename is tried on a copy as well, so a refused name changes neither the library nor the
    // run settings.
    TROVA_NET::RoadSceneLibrary library = net().sceneLibrary();
    const QVariant name = payload.value(QLatin1String(Payload::SceneName));
    // A name counts only together with a scene key, and only if it differs after trimming: "A "
    // for a scene called "A" is no rename.
    const bool renamed = !sceneKey.isEmpty() && name.isValid()
                         && name.toString().trimmed() != data.value(QLatin1String(Payload::SceneName)).toString();
    if (renamed) {
        const bool continuous = sceneKey.startsWith(QLatin1String(SceneLibraryWord::ContinuousPrefix));
        // The name goes in untrimmed; what becomes of it, and whether it is allowed, is the
        // editor's to decide.
        const QString error = HostSceneLibraryEditor(library).renameScene(
            continuous ? TROVA_NET::RoadSceneType::Continuous : TROVA_NET::RoadSceneType::Fragment,
            TrovaAutoProtocolKeys::sceneId(sceneKey, continuous ? SceneLibraryWord::ContinuousPrefix
                                                                : SceneLibraryWord::ScenePrefix),
            name.toString());
        if (!error.isEmpty())
            return fail(error);
    }

    // Must be taken before the two writes below, since it is the state that undoing this step
    // brings back.
    const HostDocumentState before = mSession.documentState();
    net().sceneLibrary() = library;
    net().setRunSettings(settings);
    // One record covers both the name and the parameters, so a single undo reverts them together.
    history().record(sceneKey.isEmpty() ? QStringLiteral("仿真运行参数") : QStringLiteral("场景基本属性"), before,
                     mSession.documentState());
    // After the settings are in the network, as it takes the speed from there.
    mSession.applyRunSettingsSpeed();
    // Read again so that the answer carries the values as stored. The key was checked above, and a
    // rename does not change the id in it.
    editorData(sceneKey, &data, &reason);
    // The last argument asks the workbench to read again only after a rename; changed parameters
    // are already in the answer's data.
    return answer(true,
                  sceneKey.isEmpty() ? QStringLiteral("路网运行参数已保存。") : QStringLiteral("场景基本属性已保存。"),
                  mSession.historyData(data), renamed);
}

// Fills `data` with what the basic properties editor shows and returns true, or sets `reason`,
// leaves `data` alone and returns false. A key with the continuous prefix means a continuous
// scene, and any other non-empty key is read as a fragment scene's.
bool HostSettingsCommands::editorData(const QString &sceneKey, QVariantMap *data, QString *reason) const
{
    QString sceneName;
    QString typeText = QStringLiteral("路网");
    if (!sceneKey.isEmpty()) {
        const bool continuous = sceneKey.startsWith(QLatin1String(SceneLibraryWord::ContinuousPrefix));
        const qint64 id = TrovaAutoProtocolKeys::sceneId(sceneKey, continuous ? SceneLibraryWord::ContinuousPrefix
                                                                              : SceneLibraryWord::ScenePrefix);
        const TROVA_NET::RoadSceneLibrary &library = net().sceneLibrary();
        // Ids start above 0 here, so a key that yields 0 is answered as a missing scene without a
        // lookup.
        const bool found =
            id > 0 && (continuous ? library.continuousScene(id) != nullptr : library.fragmentScene(id) != nullptr);
        if (!found) {
            *reason = QStringLiteral("场景“%1”不存在。").arg(HostValues::quoted(sceneKey));
            return false;
        }
        // The lookup cannot give null now, as `found` has just shown the scene to be there.
        sceneName = continuous ? library.continuousScene(id)->name : library.fragmentScene(id)->name;
        typeText = HostSceneLibraryEditor::typeWord(continuous ? TROVA_NET::RoadSceneType::Continuous
                                                               : TROVA_NET::RoadSceneType::Fragment);
    }
    // The map is assigned as a whole below, so whatever `data` held is dropped; saveBasic() relies
    // on this when it fills the same map twice.
    const TROVA_NET::RoadRunSettings settings = net().runSettings();
    *data = {{QLatin1String(EditorData::Available), true},
             {QLatin1String(EditorData::SceneNameWritable), !sceneKey.isEmpty()},
             {QLatin1String(EditorData::Message),
              sceneKey.isEmpty()
                  ? QStringLiteral("路网的运行参数，所有场景共用。")
                  : QStringLiteral("场景名称属于场景；仿真时长、精度、倍速和随机种子属于路网，所有场景共用。")},
             {QLatin1String(Payload::SceneId), sceneKey},
             {QLatin1String(Payload::SceneName), sceneName},
             {QLatin1String(EditorData::SceneTypeText), typeText},
             {QLatin1String(Payload::SimulationDurationSec), settings.durationSec},
             {QLatin1String(Payload::SimulationAccuracy), settings.accuracyHz},
             {QLatin1String(Payload::SimulationMultiplier), settings.multiplier},
             {QLatin1String(Payload::RandomSeed), settings.randomSeed}};
    // Has to follow the assignment, which would otherwise wipe out what is added here.
    HostSceneItems::putTypeChoices(*data, net());
    return true;
}
