/*
 * Keeps the undo history of the open network and answers the commands that step through it, group
 * changes into a transaction or record a configuration change of the workbench. documentState
 * gathers the five parts of the network that a step covers, and stepCommand puts the same five
 * back. Configuration changes travel along in the history but are not applied here: undo and redo
 * return them in the answer for the workbench. A part added to HostDocumentState must be handled
 * in both methods, or undo would leave it unchanged.
 */
#include "HostMainWindow.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

void HostMainWindow::registerHistoryCommands()
{
    mCommands.add(Command::HistoryUndo, [this](const QVariantMap &p) { return stepCommand(true, p); });
    mCommands.add(Command::HistoryRedo, [this](const QVariantMap &p) { return stepCommand(false, p); });
    mCommands.add(Command::HistoryTransactionBegin, [this](const QVariantMap &p) {
        if (!mNetOpen)
            return fail(QStringLiteral("当前没有打开的路网。"));
        QString label = p.value(QLatin1String(Payload::Label)).toString().trimmed();
        if (label.isEmpty())
            label = QStringLiteral("批量修改");
        // begin gets the state ahead of the grouped changes, and the end command hands over the
        // state after them. Both return an error text, empty on success.
        const QString error = mHistory.begin(label, documentState());
        if (!error.isEmpty())
            return fail(error);
        return HostCommandTable::answer(true, QStringLiteral("历史事务“%1”已开始。").arg(label), historyData());
    });
    mCommands.add(Command::HistoryTransactionEnd, [this](const QVariantMap &) {
        const QString error = mHistory.end(documentState());
        if (!error.isEmpty())
            return fail(error);
        return HostCommandTable::answer(true, QStringLiteral("历史事务已结束。"), historyData(), true);
    });
    mCommands.add(Command::HistoryRecordUiConfig, [this](const QVariantMap &p) { return recordUiConfigCommand(p); });
}

HostDocumentState HostMainWindow::documentState() const
{
    return {mNet.sceneLibrary(), mNet.runSettings(), mNet.externalEgos(), mNet.vehicleCompositions(),
            mNet.modelParameters()};
}

QVariantMap HostMainWindow::historyData(QVariantMap data) const
{
    // The history is asked with the present state of the network, so call this after a change is
    // made and recorded. The data passed in is a copy and keeps its other keys.
    data.insert(QLatin1String(AnswerData::History), mHistory.state(documentState()));
    return data;
}

// Undo and redo restore the state before or after the step, and hand the
// workbench the settings of that state. An open scene draft must be closed
// first, unless the payload allows it: the draft then follows the restored
// scene, keeping changes of its own.
QVariantMap HostMainWindow::stepCommand(bool undo, const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    const bool draftAllowed = payload.value(QLatin1String(Payload::AllowActiveSceneDraft)).toBool();
    if (mDraft.isOpen() && !draftAllowed)
        return fail(undo ? QStringLiteral("请先提交或取消场景草稿，再撤销。")
                         : QStringLiteral("请先提交或取消场景草稿，再重做。"));
    // This must be settled before the library is replaced below: afterwards the draft would be
    // compared with the restored scenes and could seem edited when it was not.
    const bool draftChanged = mDraft.isOpen() && mDraft.differsFrom(mNet.sceneLibrary());
    // Passed in as the present state and overwritten with the one to restore. Nothing in the
    // network is touched until the error has been ruled out.
    HostDocumentState state = documentState();
    QVariantList uiConfigStates;
    QString label;
    const QString error =
        undo ? mHistory.undo(&state, &uiConfigStates, &label) : mHistory.redo(&state, &uiConfigStates, &label);
    if (!error.isEmpty())
        return fail(error);
    // The compositions come back before the scenes whose flows use them;
    // the network's own flows keep theirs, as no command removes one in use.
    const bool compositionsRestored = mNet.replaceVehicleCompositions(state.compositions);
    // The assertion disappears in release builds, where Q_UNUSED keeps the variable from raising a
    // warning. The call itself stands outside the assertion so that it runs in both.
    Q_ASSERT(compositionsRestored);
    Q_UNUSED(compositionsRestored)
    mNet.setModelParameters(state.modelParameters);
    mNet.sceneLibrary() = state.library;
    // True when no draft is open or the open one had no edits; false keeps the edits of a changed
    // draft.
    followLibrary(!draftChanged);
    mNet.setRunSettings(state.runSettings);
    mNet.setExternalEgos(state.externalEgos);
    // Comes after setRunSettings, since the speed has to follow the restored settings and not
    // those just replaced.
    applyRunSettingsSpeed();
    return HostCommandTable::answer(true,
                                    (undo ? QStringLiteral("已撤销：%1") : QStringLiteral("已重做：%1")).arg(label),
                                    historyData({{QLatin1String(AnswerData::UiConfigStates), uiConfigStates}}), true);
}

QVariantMap HostMainWindow::recordUiConfigCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    HostUiConfigChange change;
    change.configKey = payload.value(QLatin1String(Payload::ConfigKey)).toString();
    const QVariant before = payload.value(QLatin1String(Payload::Before));
    const QVariant after = payload.value(QLatin1String(Payload::After));
    if (change.configKey.isEmpty())
        return fail(QStringLiteral("软件配置的键为空，不能记入历史。"));
    // The type is checked before toMap, which would turn a string or a missing value into an empty
    // map and record that as the configuration. A map that is really empty is accepted.
    if (before.userType() != QMetaType::QVariantMap || after.userType() != QMetaType::QVariantMap)
        return fail(QStringLiteral("软件配置“%1”的修改前后值必须是映射。").arg(change.configKey));
    change.before = before.toMap();
    change.after = after.toMap();
    QString label = payload.value(QLatin1String(Payload::Label)).toString().trimmed();
    if (label.isEmpty())
        label = change.configKey;
    // The document itself does not change here; its present state is passed so that the step fits
    // in among the document's own steps.
    mHistory.recordUiConfig(label, change, documentState());
    return HostCommandTable::answer(true, QStringLiteral("“%1”已记入撤销历史。").arg(label), historyData());
}
