/*
 * Answers the commands that undo and redo steps, open and close transactions, and record the
 * workbench's own settings as steps. The handlers work with whole document states: documentState()
 * reads one from the network, the session's history takes it, and for undo and redo gives another
 * back, which step() writes into the network part by part. A transaction spans two commands, each
 * handing over the state of its own moment. A refusal by the history arrives as a non-empty text
 * and becomes the failed answer.
 */
#include "HostHistoryCommands.h"

#include "HostSceneChanges.h"
#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

HostHistoryCommands::HostHistoryCommands(HostSession &session, HostSceneChanges &changes)
    : HostCommandArea(session)
    , mChanges(changes)
{
}

// The handlers keep `this`, so this object must live as long as the table may call them.
void HostHistoryCommands::addTo(HostCommandTable &table)
{
    table.add(Command::HistoryUndo, [this](const QVariantMap &p) { return step(true, p); });
    table.add(Command::HistoryRedo, [this](const QVariantMap &p) { return step(false, p); });
    table.add(Command::HistoryTransactionBegin, [this](const QVariantMap &p) { return beginTransaction(p); });
    table.add(Command::HistoryTransactionEnd, [this](const QVariantMap &) { return endTransaction(); });
    table.add(Command::HistoryRecordUiConfig, [this](const QVariantMap &p) { return recordUiConfig(p); });
}

// Undo and redo restore the state before or after the step, and hand the
// workbench the settings of that state. An open scene draft must be closed
// first, unless the payload allows it: the draft then follows the restored
// scene, keeping changes of its own. A discarded step is rolled back and
// not kept for redo.
QVariantMap HostHistoryCommands::step(bool undo, const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const bool draftAllowed = payload.value(QLatin1String(Payload::AllowActiveSceneDraft)).toBool();
    if (draft().isOpen() && !draftAllowed)
        return fail(undo ? QStringLiteral("请先提交或取消场景草稿，再撤销。")
                         : QStringLiteral("请先提交或取消场景草稿，再重做。"));
    // Read before the library is replaced below; afterwards the draft would be compared with the
    // restored scenes, and one without changes of its own could seem changed.
    const bool draftChanged = draft().isOpen() && draft().differsFrom(net().sceneLibrary());
    // Goes in as the present state and comes back as the state to restore.
    HostDocumentState state = mSession.documentState();
    QVariantList uiConfigStates;
    QString label;
    // Only undo can discard; the payload's flag has no effect on a redo.
    const bool discard = undo && payload.value(QLatin1String(Payload::DiscardStep)).toBool();
    const QString error = undo ? history().undo(&state, &uiConfigStates, &label, discard)
                               : history().redo(&state, &uiConfigStates, &label);
    // The network has not been touched yet, so a refused step leaves it as it was.
    if (!error.isEmpty())
        return fail(error);
    // The compositions come back before the scenes whose flows use them;
    // the network's own flows keep theirs, as no command removes one in use.
    const bool compositionsRestored = net().replaceVehicleCompositions(state.compositions);
    // Q_ASSERT vanishes in release builds, so the call stands outside it and the compositions are
    // restored there too.
    Q_ASSERT(compositionsRestored);
    Q_UNUSED(compositionsRestored)
    net().setModelParameters(state.modelParameters);
    net().sceneLibrary() = state.library;
    // After the new library is in place, since the draft is to follow that one.
    mChanges.followLibrary(!draftChanged);
    net().setRunSettings(state.runSettings);
    net().setExternalEgos(state.externalEgos);
    // Needs the restored run settings in the network, as it takes the speed from there.
    mSession.applyRunSettingsSpeed();
    return answer(true, (undo ? QStringLiteral("已撤销：%1") : QStringLiteral("已重做：%1")).arg(label),
                  mSession.historyData({{QLatin1String(AnswerData::UiConfigStates), uiConfigStates}}), true);
}

QVariantMap HostHistoryCommands::beginTransaction(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    QString label = payload.value(QLatin1String(Payload::Label)).toString().trimmed();
    // A label of blanks only is empty after trimming and gets the default as well.
    if (label.isEmpty())
        label = QStringLiteral("批量修改");
    const QString error = history().begin(label, mSession.documentState());
    if (!error.isEmpty())
        return fail(error);
    return answer(true, QStringLiteral("历史事务“%1”已开始。").arg(label), mSession.historyData());
}

QVariantMap HostHistoryCommands::endTransaction()
{
    const QString error = history().end(mSession.documentState());
    if (!error.isEmpty())
        return fail(error);
    return answer(true, QStringLiteral("历史事务已结束。"), mSession.historyData(), true);
}

QVariantMap HostHistoryCommands::recordUiConfig(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    HostUiConfigChange change;
    change.configKey = payload.value(QLatin1String(Payload::ConfigKey)).toString();
    const QVariant before = payload.value(QLatin1String(Payload::Before));
    const QVariant after = payload.value(QLatin1String(Payload::After));
    if (change.configKey.isEmpty())
        return fail(QStringLiteral("软件配置的键为空，不能记入历史。"));
    // The exact type is asked for because toMap() would turn a missing value or a plain number
    // into an empty map without a word.
    if (before.userType() != QMetaType::QVariantMap || after.userType() != QMetaType::QVariantMap)
        return fail(QStringLiteral("软件配置“%1”的修改前后值必须是映射。").arg(change.configKey));
    change.before = before.toMap();
    change.after = after.toMap();
    QString label = payload.value(QLatin1String(Payload::Label)).toString().trimmed();
    if (label.isEmpty())
        label = change.configKey;
    history().recordUiConfig(label, change, mSession.documentState());
    return answer(true, QStringLiteral("“%1”已记入撤销历史。").arg(label), mSession.historyData());
}
