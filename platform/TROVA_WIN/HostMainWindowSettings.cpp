/*
 * Registers the commands for the simulation's display options and the network's run parameters,
 * and carries them out. A configure command checks the whole payload before it changes the option
 * map, and a save works on a copy of the run settings that reaches the network once each value has
 * passed. The save then records a history step, brings the speed in line when no run is active,
 * and answers with the values the network now holds.
 */
#include "HostMainWindow.h"

#include "TrovaAutoHostProtocol.h"

#include <cmath>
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

// A whole number however the workbench sent it: an integer, a float without
// a fraction, or the digits of one.
bool wholeNumber(const QVariant &value, qint64 *number)
{
    // Floats get their own path because a plain integer conversion would round them: 60.0 passes
    // as 60, while 60.5 is refused. The limit of 9.0e15 lies just below 2^53, up to which a double
    // holds every whole number exactly, and it keeps the cast to qint64 in range. NaN and infinity
    // fail before the cast.
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float) {
        const double real = value.toDouble();
        if (!std::isfinite(real) || real != std::trunc(real) || std::fabs(real) > 9.0e15)
            return false;
        *number = qint64(real);
        return true;
    }
    // Other types rely on QVariant's conversion, so the text "60" gives 60 and the text "60.5" is
    // refused.
    bool isNumber = false;
    *number = value.toLongLong(&isNumber);
    return isNumber;
}

// Takes the payload's value of `key` into `target` when it is there and a
// whole number in [minimum, maximum]; a missing (null) value keeps `target`.
template<typename Number>
bool takeSetting(const QVariantMap &payload, const char *key, qint64 minimum, qint64 maximum, Number *target)
{
    const QVariant value = payload.value(QLatin1String(key));
    if (value.isNull())
        return true;
    qint64 number = 0;
    // The range is checked on the 64-bit number, before the cast to the target's type. With int's
    // largest value as maximum, 3000000000 is refused instead of wrapping. A refused value leaves
    // the target untouched.
    if (!wholeNumber(value, &number) || number < minimum || number > maximum)
        return false;
    *target = Number(number);
    return true;
}

} // namespace

void HostMainWindow::registerSettingsCommands()
{
    // These keys are also the list of known options: configuring accepts no key that is missing
    // here.
    for (const auto &option : VisualizationDefaults)
        mVisualizationOptions.insert(QLatin1String(option.first), option.second);
    mCommands.add(Command::SimulationVisualizationRead, [this](const QVariantMap &) {
        return HostCommandTable::answer(true, QStringLiteral("已读取仿真显示选项。"), mVisualizationOptions);
    });
    mCommands.add(Command::SimulationVisualizationConfigure,
                  [this](const QVariantMap &p) { return configureVisualizationCommand(p); });
    mCommands.add(Command::EditorSaveBasic, [this](const QVariantMap &p) { return saveBasicCommand(p); });
}

// Every option of the payload must be known and true or false; nothing
// changes otherwise.
QVariantMap HostMainWindow::configureVisualizationCommand(const QVariantMap &payload)
{
    // Checking comes in a pass of its own, so a payload with a good first option and an unknown
    // second one leaves both unapplied.
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        if (!mVisualizationOptions.contains(it.key()))
            return fail(QStringLiteral("未知的仿真显示选项：%1").arg(it.key()));
        // The type must be a real bool; a number 1 or the text "true" is refused, not converted.
        if (it.value().userType() != QMetaType::Bool)
            return fail(QStringLiteral("仿真显示选项 %1 必须是开或关。").arg(it.key()));
    }
    for (auto it = payload.cbegin(); it != payload.cend(); ++it)
        mVisualizationOptions.insert(it.key(), it.value());
    return HostCommandTable::answer(true, QStringLiteral("仿真显示选项已应用。"), mVisualizationOptions);
}

// The network's basic run parameters; a parameter the payload leaves out
// (or gives as null) keeps its value. A step of the history.
QVariantMap HostMainWindow::saveBasicCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString sceneId = payload.value(QLatin1String(Payload::SceneId)).toString();
    // The run parameters belong to the network, so a request that names a scene is turned down
    // before anything is read from it.
    if (!sceneId.isEmpty())
        return fail(QStringLiteral("场景 %1 没有自己的运行参数，只能保存路网的运行参数。").arg(sceneId));
    // A local copy takes the new values. If the duration is fine but the accuracy is out of range,
    // the early return drops the copy and the network keeps both old values.
    TROVA_NET::RoadRunSettings settings = mNet.runSettings();
    using Settings = TROVA_NET::RoadRunSettings;
    if (!takeSetting(payload, Payload::SimulationDurationSec, 1, std::numeric_limits<int>::max(),
                     &settings.durationSec))
        return fail(QStringLiteral("仿真时长必须是至少 1 秒的整数。"));
    if (!takeSetting(payload, Payload::SimulationAccuracy, 1, Settings::MaximumAccuracyHz, &settings.accuracyHz))
        return fail(QStringLiteral("仿真精度必须是 1–%1 HZ 的整数。").arg(Settings::MaximumAccuracyHz));
    if (!takeSetting(payload, Payload::SimulationMultiplier, 1, Settings::MaximumMultiplier, &settings.multiplier))
        return fail(QStringLiteral("仿真倍速必须是 1 到 %1 的整数。").arg(Settings::MaximumMultiplier));
    // A seed sent as an integer or as digits may use the whole non-negative 64-bit range; one sent
    // as a double stops at 9.0e15 in wholeNumber.
    if (!takeSetting(payload, Payload::RandomSeed, 0, std::numeric_limits<qint64>::max(), &settings.randomSeed))
        return fail(QStringLiteral("随机种子必须是不小于 0 的整数。"));

    // The state must be taken before setRunSettings, or the history step would hold the same state
    // on both sides.
    const HostDocumentState before = documentState();
    mNet.setRunSettings(settings);
    mHistory.record(QStringLiteral("仿真运行参数"), before, documentState());
    applyRunSettingsSpeed();
    // Read after the change, so the answer carries the stored settings, including those the
    // payload left out.
    QVariantMap data = editorData();
    data.insert(QLatin1String(AnswerData::History), mHistory.state(documentState()));
    return HostCommandTable::answer(true, QStringLiteral("路网运行参数已保存。"), data);
}

QVariantMap HostMainWindow::editorData() const
{
    const TROVA_NET::RoadRunSettings settings = mNet.runSettings();
    return {{QLatin1String(EditorData::Available), true},
            {QLatin1String(EditorData::SceneNameWritable), false},
            {QLatin1String(EditorData::Message), QStringLiteral("路网的运行参数。")},
            {QLatin1String(Payload::SceneId), QString()},
            {QLatin1String(Payload::SimulationDurationSec), settings.durationSec},
            {QLatin1String(Payload::SimulationAccuracy), settings.accuracyHz},
            {QLatin1String(Payload::SimulationMultiplier), settings.multiplier},
            {QLatin1String(Payload::RandomSeed), settings.randomSeed}};
}

void HostMainWindow::applyRunSettingsSpeed()
{
    // A run under way keeps its speed. Otherwise the stored multiplier goes through the same
    // command a speed request uses.
    if (!mSimulation.active())
        speedCommand({{QLatin1String(Payload::Multiplier), mNet.runSettings().multiplier}});
}
