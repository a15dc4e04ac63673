/*
 * Serves the commands for a scene's signal control and lamps, and for the network's vehicle
 * compositions and model parameters. Signal and lamp edits need an open fragment draft and change
 * that draft without recording a history step here. Composition and model edits change the network
 * itself and record a step made of the document's state before and after. In both groups the new
 * values are built and checked on copies or locals and written at the end, so a refused command
 * changes nothing. Opening and exporting a plan read the draft when it edits the selected scene,
 * else the library.
 */
#include "HostSceneControlCommands.h"

#include "HostSceneFlows.h"
#include "HostSceneSignals.h"
#include "HostValues.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadModelParameters;
using TROVA_NET::RoadSceneSignalControl;
using TROVA_NET::RoadVehicleComposition;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

QString modelLabel(const QString &modelType)
{
    if (modelType == QLatin1String(ModelParameter::Following))
        return QStringLiteral("跟驰模型");
    if (modelType == QLatin1String(ModelParameter::LaneChange))
        return QStringLiteral("变道模型");
    if (modelType == QLatin1String(ModelParameter::Pedestrian))
        return QStringLiteral("行人模型");
    // Takes whatever is left, so a caller must first make sure of the type with knownModel, as
    // readModel and saveModel do.
    return QStringLiteral("绕行模型");
}

} // namespace

HostSceneControlCommands::HostSceneControlCommands(HostSession &session)
    : HostCommandArea(session)
{
}

void HostSceneControlCommands::addTo(HostCommandTable &table)
{
    table.add(Command::SignalOpenPlan, [this](const QVariantMap &p) { return openSignalPlan(p); });
    table.add(Command::SignalExportPlan, [this](const QVariantMap &p) { return exportSignalPlan(p); });
    // `table` is captured by reference for use during this call alone. The handler stored in it
    // runs later and therefore holds its own copies of the text and the change.
    const auto edit = [this, &table](const char *command, const QString &done, SignalEdit change) {
        table.add(command, [this, done, change](const QVariantMap &p) { return editSignals(p, done, change); });
    };
    edit(Command::SignalCreateController, QStringLiteral("已新建信号机。"), [](HostSceneSignals &s, QVariantMap *data) {
        QString name;
        const QString error = s.createController(&name);
        // Put in even when creating failed; editSignals drops the data together with a refused
        // change.
        put(*data, AnswerData::ControllerName, name);
        return error;
    });
    edit(Command::SignalInheritNetwork, QStringLiteral("已继承路网的信号配时。"),
         [](HostSceneSignals &s, QVariantMap *) { return s.inheritNetwork(); });
    edit(Command::SignalResetPlan, QStringLiteral("场景信控方案已重置为路网的信控方案。"),
         [](HostSceneSignals &s, QVariantMap *) { return s.resetPlan(); });
    // These edits share one signature and one message, so a new one of the same form needs just a
    // row here. Edits that return data or take something other than the payload are registered
    // separately.
    const QList<QPair<const char *, QString (HostSceneSignals::*)(const QVariantMap &)>> payloadEdits{
        {Command::SignalRenameController, &HostSceneSignals::renameController},
        {Command::SignalRemoveController, &HostSceneSignals::removeController},
        {Command::SignalCreatePlan, &HostSceneSignals::createPlan},
        {Command::SignalSavePlan, &HostSceneSignals::savePlan},
        {Command::SignalRemovePlan, &HostSceneSignals::removePlan},
        {Command::SignalCreatePhase, &HostSceneSignals::createPhase},
        {Command::SignalSavePhase, &HostSceneSignals::savePhase},
        {Command::SignalRemovePhase, &HostSceneSignals::removePhase},
        {Command::SignalMovePhase, &HostSceneSignals::movePhase},
        {Command::SignalBindPhase, &HostSceneSignals::bindPhase},
        {Command::SignalBindController, &HostSceneSignals::bindController},
    };
    for (const auto &entry : payloadEdits) {
        // Copied out for the handler, since the list it comes from is gone by the time a command
        // arrives.
        const auto member = entry.second;
        table.add(entry.first, [this, member](const QVariantMap &p) {
            return editSignals(p, QStringLiteral("场景信控已更新。"),
                               [member, p](HostSceneSignals &s, QVariantMap *) { return (s.*member)(p); });
        });
    }
    table.add(Command::SignalImportPlan, [this](const QVariantMap &p) {
        // Read here because importPlan takes a path, not the payload.
        const QString path = p.value(key(SignalControl::FilePath)).toString();
        return editSignals(p, QStringLiteral("已导入信控方案。"),
                           [path](HostSceneSignals &s, QVariantMap *) { return s.importPlan(path); });
    });
    // Update and remove share one method, as both have to find the lamp in the draft and explain
    // why it is missing in the same way.
    table.add(Command::SignalUpdate, [this](const QVariantMap &p) { return updateSceneLamp(p, false); });
    table.add(Command::SignalRemove, [this](const QVariantMap &p) { return updateSceneLamp(p, true); });
    table.add(Command::VehicleCompositionSave, [this](const QVariantMap &p) { return saveComposition(p); });
    table.add(Command::VehicleCompositionRemove, [this](const QVariantMap &p) { return removeComposition(p); });
    table.add(Command::ModelParameterRead, [this](const QVariantMap &p) { return readModel(p); });
    table.add(Command::ModelParameterSave, [this](const QVariantMap &p) { return saveModel(p); });
}

// The selected scene's control: the draft's while it edits that scene.
bool HostSceneControlCommands::sceneSignalControl(const QVariantMap &payload, RoadSceneSignalControl *control,
                                                  QString *sceneName) const
{
    // Id 0 means that the key names no fragment scene, and the library is then not asked.
    const qint64 id = TrovaAutoProtocolKeys::fragmentSceneId(payload.value(key(Payload::SelectedSceneId)).toString());
    const RoadFragmentScene *scene = id ? net().sceneLibrary().fragmentScene(id) : nullptr;
    if (!scene)
        return false;
    // All three must hold for the draft's control to be used. With scene 4 selected while the
    // draft edits scene 7, the library's control of scene 4 is returned. The name comes from the
    // library in either case.
    const bool drafted = draft().isOpen() && !draft().continuous() && draft().sceneId() == id;
    *control = drafted ? draft().signalControl() : scene->signalControl;
    *sceneName = scene->name;
    return true;
}

QVariantMap HostSceneControlCommands::openSignalPlan(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    RoadSceneSignalControl control;
    QString name;
    // No fragment scene is a normal state for this command: it answers with the summary of an
    // empty control, where export refuses.
    if (!sceneSignalControl(payload, &control, &name))
        return answer(true, QStringLiteral("没有选择片段式场景，没有场景级信控方案。"),
                      HostSceneSignals::summary(RoadSceneSignalControl(), net()));
    // An empty control is no error; the message tells the user that the network's own plan is then
    // the one that runs.
    const QString message = control.isEmpty()
                                ? QStringLiteral("场景“%1”没有自己的信控方案，运行时使用路网的信控方案。").arg(name)
                                : QStringLiteral("已读取场景“%1”的信控方案。").arg(name);
    return answer(true, message, HostSceneSignals::summary(control, net()));
}

QVariantMap HostSceneControlCommands::exportSignalPlan(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    RoadSceneSignalControl control;
    QString name;
    if (!sceneSignalControl(payload, &control, &name))
        return fail(QStringLiteral("请先选择片段式场景再导出信控方案。"));
    const QString path = payload.value(key(SignalControl::FilePath)).toString();
    // Works on a local copy of the control, so exporting cannot alter the draft or the library. An
    // empty text means that the file was written.
    const QString error = HostSceneSignals(control, net()).exportPlan(path);
    return error.isEmpty() ? answer(true, QStringLiteral("已导出信控方案到“%1”。").arg(path)) : fail(error);
}

// A change of the open fragment draft's signal control, made on a copy: a
// refused one changes nothing. The workbench makes it a step of the history
// with the draft's checkpoint.
QVariantMap HostSceneControlCommands::editSignals(
    const QVariantMap &payload, const QString &done,
    const std::function<QString(HostSceneSignals &, QVariantMap *)> &change)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    const qint64 selected =
        TrovaAutoProtocolKeys::fragmentSceneId(payload.value(key(Payload::SelectedSceneId)).toString());
    // The selection must be the scene being edited, or a command sent for one scene would change
    // the signals of another.
    if (selected != draft().sceneId())
        return fail(QStringLiteral("信控命令的场景不是正在编辑的场景。"));
    // The change works on this copy through signalControl, and its result reaches the draft by the
    // assignment below. An edit that fails halfway is dropped with the copy.
    RoadSceneSignalControl control = draft().signalControl();
    HostSceneSignals signalControl(control, net());
    QVariantMap data;
    const QString error = change(signalControl, &data);
    if (!error.isEmpty())
        return fail(error);
    draft().signalControl() = control;
    return answer(true, done, mSession.historyData(data), true);
}

QVariantMap HostSceneControlCommands::updateSceneLamp(const QVariantMap &payload, bool remove)
{
    const QString refusal = mSession.draftRefusal(true, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    qint64 lampId = 0;
    // The search below runs even when the id could not be read, so its result counts only together
    // with `isId`.
    const bool isId = HostValues::id(payload.value(key(SignalControl::SignalLampId)), &lampId);
    QVector<TROVA_NET::RoadSceneLamp> &lamps = draft().lamps();
    const auto lamp = std::find_if(lamps.begin(), lamps.end(),
                                   [lampId](const TROVA_NET::RoadSceneLamp &l) { return l.id == lampId; });
    // Lamps of the network are told apart from unknown ids, because they do exist but a scene may
    // do no more than bind them to a phase.
    if (!isId || lamp == lamps.end())
        return fail(isId && net().signalLamp(lampId)
                        ? QStringLiteral("信号灯 %1 属于路网，只能绑定相位，不能在场景中修改或删除。").arg(lampId)
                        : QStringLiteral("场景草稿中没有信号灯 %1。").arg(lampId));
    if (remove) {
        // Taken before the erase, which makes `lamp` invalid.
        const QString name = lamp->name;
        lamps.erase(lamp);
        return answer(true, QStringLiteral("已删除信号灯“%1”。").arg(name), mSession.historyData(), true);
    }
    // Name and phase are both checked on a copy, so a good name sent with a bad phase is not half
    // applied. An entry missing from the payload keeps its old value.
    TROVA_NET::RoadSceneLamp changed = *lamp;
    const QVariant name = payload.value(key(SignalControl::Name));
    if (name.isValid()) {
        changed.name = name.toString().trimmed();
        if (changed.name.isEmpty())
            return fail(QStringLiteral("信号灯名称不能为空。"));
    }
    const QVariant phase = payload.value(key(SignalControl::PhaseId));
    if (phase.isValid()) {
        // The phase is looked up in the draft's control, not the library's, so a phase just
        // created in the draft can be bound before it is committed.
        if (!HostValues::wholeNumber(phase, &changed.phaseId)
            || !HostSceneSignals::runsPhase(draft().signalControl(), net(), changed.phaseId))
            return fail(QStringLiteral("信号相位 %1 不存在。").arg(HostValues::quoted(phase)));
    }
    *lamp = changed;
    return answer(true, QStringLiteral("已更新信号灯“%1”。").arg(changed.name),
                  mSession.historyData(
                      {{key(AnswerData::SignalLampId), changed.id}, {key(AnswerData::SignalLampName), changed.name}}),
                  true);
}

QVariantMap HostSceneControlCommands::saveComposition(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    // Compositions belong to the network a simulation runs on, so they stay fixed until it is
    // neither running nor paused.
    if (simulation().active())
        return fail(QStringLiteral("仿真运行或暂停期间不能修改车型组成。"));
    RoadVehicleComposition composition;
    QString error;
    if (!HostSceneFlows::readComposition(payload, net(), &composition, &error))
        return fail(error);
    // Must be taken before the network changes, otherwise the history step would hold the same
    // state twice and undo nothing.
    const HostDocumentState before = mSession.documentState();
    // Id 0 adds a new composition and any other id updates the one that has it. Both return null
    // with the reason in `error`, and then no step is recorded.
    const RoadVehicleComposition *saved = composition.id ? net().updateVehicleComposition(composition, &error)
                                                         : net().addVehicleComposition(composition, &error);
    if (!saved)
        return fail(error);
    history().record(QStringLiteral("车型组成编辑"), before, mSession.documentState());
    QVariantMap data;
    // The id is taken from the saved composition because a new one still has 0 in the local copy.
    put(data, VehicleComposition::Code, saved->id);
    return answer(true, QStringLiteral("车型组成“%1”已保存。").arg(saved->name), mSession.historyData(data), true);
}

QVariantMap HostSceneControlCommands::removeComposition(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (simulation().active())
        return fail(QStringLiteral("仿真运行或暂停期间不能修改车型组成。"));
    qint64 code = 0;
    const QVariant codeValue = payload.value(key(VehicleComposition::Code));
    const RoadVehicleComposition *composition =
        HostValues::id(codeValue, &code) ? net().vehicleComposition(code) : nullptr;
    if (!composition)
        return fail(QStringLiteral("没有车型组成 %1。").arg(HostValues::quoted(codeValue)));
    // Copied now, since the messages after the removal need it and the composition is gone by
    // then.
    const QString name = composition->name;
    // The draft is held apart from the network's scene library, so its uses are searched here,
    // before the network makes its own check on removal. The first route found is named in the
    // refusal.
    for (const TROVA_NET::RoadSceneRoute &route : draft().routes()) {
        for (const TROVA_NET::RoadFlowInterval &interval : route.dispatchIntervals) {
            if (interval.compositionId == code)
                return fail(QStringLiteral("车型组成“%1”正被路径“%2”的交通流使用。").arg(name, route.name));
        }
    }
    // Taken before the attempt; if the network refuses the removal, it is dropped and the history
    // stays as it was.
    const HostDocumentState before = mSession.documentState();
    QString error;
    if (!net().removeVehicleComposition(code, &error))
        return fail(QStringLiteral("车型组成“%1”仍在使用，不能删除：%2").arg(name, error));
    history().record(QStringLiteral("车型组成删除"), before, mSession.documentState());
    return answer(true, QStringLiteral("车型组成“%1”已删除。").arg(name), mSession.historyData(), true);
}

QVariantMap HostSceneControlCommands::readModel(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString type = payload.value(key(ModelParameter::ModelType)).toString();
    if (!RoadModelParameters::knownModel(type))
        return fail(QStringLiteral("未知的模型类型“%1”。").arg(type));
    QVariantMap data;
    put(data, ModelParameter::ModelType, type);
    // Sends the effective values, and saveModel answers with the same kind, so a client can treat
    // both answers alike.
    put(data, ModelParameter::Values, net().modelParameters().effective(type));
    put(data, ModelParameter::MotorModelIndex, net().modelParameters().motorModelIndex);
    return answer(true, QStringLiteral("已读取%1参数。").arg(modelLabel(type)), data);
}

// Every value must be a known key's number (the detour switch a bool); the
// whole set replaces the model's, as one step of the history.
QVariantMap HostSceneControlCommands::saveModel(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString type = payload.value(key(ModelParameter::ModelType)).toString();
    if (!RoadModelParameters::knownModel(type))
        return fail(QStringLiteral("未知的模型类型“%1”。").arg(type));
    // The defaults serve as the list of keys the model knows, and the type of a default decides
    // what kind of value its key takes.
    const QVariantMap defaults = RoadModelParameters::defaults().value(type);
    const QVariant given = payload.value(key(ModelParameter::Values));
    // The map is required even when just the motor model number changes, though it may be empty.
    if (given.userType() != QMetaType::QVariantMap)
        return fail(QStringLiteral("模型参数必须是键值映射。"));
    // Starts from the values stored for this model, so keys that were not sent keep theirs. With a
    // = 1 and b = 2 stored, sending b = 3 leaves a = 1 and b = 3.
    QVariantMap values = net().modelParameters().values.value(type);
    const QVariantMap changes = given.toMap();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (!defaults.contains(it.key()))
            return fail(QStringLiteral("%1没有参数“%2”。").arg(modelLabel(type), it.key()));
        const bool flag = defaults.value(it.key()).userType() == QMetaType::Bool;
        const int valueType = it.value().userType();
        // Checks the type before converting, because QVariant would turn the text "1.5" or a true
        // into a number without complaint. A switch takes a real bool, so 1 is refused there, and
        // a number must be finite.
        if (flag ? valueType != QMetaType::Bool
                 : (valueType == QMetaType::QString || valueType == QMetaType::Bool || !it.value().canConvert<double>()
                    || !std::isfinite(it.value().toDouble())))
            return fail(
                QStringLiteral("参数“%1”的值“%2”不是%3。")
                    .arg(it.key(), it.value().toString(), flag ? QStringLiteral("开关") : QStringLiteral("数值")));
        values.insert(it.key(), it.value());
    }
    // A copy of the parameters of all models, in which this model's values are replaced. The
    // network gets it after the motor model number has passed too.
    RoadModelParameters parameters = net().modelParameters();
    parameters.values.insert(type, values);
    if (payload.contains(key(ModelParameter::MotorModelIndex))) {
        qint64 index = 0;
        // Without the key the present number stays; 0 and 3 are both accepted, -1 and 4 are not.
        if (!HostValues::wholeNumber(payload.value(key(ModelParameter::MotorModelIndex)), &index) || index < 0
            || index > 3)
            return fail(QStringLiteral("机动车跟驰模型编号应为 0 到 3。"));
        parameters.motorModelIndex = int(index);
    }
    // No simulation check comes before this, unlike for compositions: saving during a run is
    // allowed, and the answer says that the values count from the next simulation.
    const HostDocumentState before = mSession.documentState();
    net().setModelParameters(parameters);
    history().record(QStringLiteral("%1参数修改").arg(modelLabel(type)), before, mSession.documentState());
    QVariantMap data;
    put(data, ModelParameter::ModelType, type);
    // Read from the local copy that was just handed to the network, so the client sees the result
    // of the merge and not merely what it sent.
    put(data, ModelParameter::Values, parameters.effective(type));
    put(data, ModelParameter::MotorModelIndex, parameters.motorModelIndex);
    return answer(true, QStringLiteral("%1参数已保存，下次仿真生效。").arg(modelLabel(type)),
                  mSession.historyData(data));
}
