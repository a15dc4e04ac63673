#include "HostMainWindow.h"

#include "TrovaAutoProtocolKeys.h"
#include "HostRoutePlanner.h"
#include "HostSceneItems.h"
#include "HostSceneLibraryEditor.h"
#include "TrovaAutoHostProtocol.h"

#include <algorithm>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadSceneLibrary;
using TROVA_NET::RoadSceneRoute;

namespace {

// Sets the routes of every scene of `library` listed in `routes` (by scene
// id), first emptying them all, so that no route id is taken for a moment.
QString setRoutes(RoadSceneLibrary &library, const QHash<qint64, QVector<RoadSceneRoute>> &routes)
{
    QString error;
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = routes.cbegin(); it != routes.cend(); ++it) {
            RoadFragmentScene scene = *library.fragmentScene(it.key());
            scene.routes = pass == 0 ? QVector<RoadSceneRoute>() : it.value();
            if (!library.updateFragmentScene(scene, &error))
                return error;
        }
    }
    return {};
}

} // namespace

void HostMainWindow::registerDraftCommands()
{
    mCommands.add(Command::SceneDraftBegin, [this](const QVariantMap &p) { return beginDraftCommand(p); });
    mCommands.add(Command::SceneDraftUpdate, [this](const QVariantMap &p) { return updateDraftCommand(p); });
    mCommands.add(Command::SceneDraftCheckpoint, [this](const QVariantMap &p) { return checkpointDraftCommand(p); });
    mCommands.add(Command::SceneDraftRead, [this](const QVariantMap &) {
        const QString refusal = draftRefusal(false);
        return refusal.isEmpty() ? draftAnswer(QStringLiteral("已读取场景草稿。")) : fail(refusal);
    });
    mCommands.add(Command::SceneDraftCommit, [this](const QVariantMap &) { return commitDraftCommand(); });
    mCommands.add(Command::SceneDraftCancel, [this](const QVariantMap &) { return cancelDraftCommand(); });
    mCommands.add(Command::HistoryDiscardUnsaved, [this](const QVariantMap &) { return discardUnsavedCommand(); });
}

QString HostMainWindow::draftRefusal(bool changes) const
{
    if (!mNetOpen)
        return QStringLiteral("当前没有打开的路网。");
    if (!mDraft.isOpen())
        return QStringLiteral("当前没有打开的场景草稿。");
    if (changes && mSimulation.active())
        return QStringLiteral("仿真运行或暂停期间不能修改场景。");
    return {};
}

QVariantMap HostMainWindow::draftAnswer(const QString &message) const
{
    return HostCommandTable::answer(true, message, historyData(HostSceneItems::draftRecord(mDraft, mNet)), true);
}

// A draft of a stored scene (the payload's scene key), or of a new empty
// scene made for it (the payload's name and folder).
QVariantMap HostMainWindow::beginDraftCommand(const QVariantMap &payload)
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (mSimulation.active())
        return fail(QStringLiteral("仿真运行或暂停期间不能开始场景编辑。"));
    if (mDraft.isOpen())
        return fail(QStringLiteral("已有打开的场景草稿，请先提交或取消。"));
    const QVariant sceneKey = payload.value(key(Payload::SceneKey));
    if (sceneKey.isValid()) {
        const qint64 id = TrovaAutoProtocolKeys::fragmentSceneId(sceneKey.toString());
        if (id == 0)
            return fail(QStringLiteral("“%1”不是片段式场景的标识。").arg(sceneKey.toString()));
        const RoadFragmentScene *scene = mNet.sceneLibrary().fragmentScene(id);
        if (!scene)
            return fail(QStringLiteral("片段式场景 %1 不存在。").arg(id));
        mDraft.open(*scene, false);
        return draftAnswer(QStringLiteral("已开始编辑场景“%1”。").arg(scene->name));
    }

    const QVariant folder = payload.value(key(Payload::FolderId));
    bool isNumber = true;
    const qint64 folderId = folder.isValid() ? folder.toLongLong(&isNumber) : 0;
    if (!isNumber || folderId < 0)
        return fail(QStringLiteral("“%1”不是有效的场景文件夹标识。").arg(folder.toString()));
    const QString name = payload.value(key(Payload::Name)).toString();
    qint64 id = 0;
    const QVariantMap created = changeLibrary(
        QStringLiteral("新建片段式场景"),
        [&](HostSceneLibraryEditor &editor) { return editor.createFragmentScene(name, folderId, &id); }, QString());
    if (!created.value(key(Answer::Success)).toBool())
        return created;
    mDraft.open(*mNet.sceneLibrary().fragmentScene(id), true);
    return draftAnswer(QStringLiteral("已新建片段式场景“%1”，请绘制参与者路径。").arg(name.trimmed()));
}

// Changes one route of the draft, named by the payload's routingId: its
// name, a trajectory's anchors, its interaction mode. Any other key is
// refused rather than left unread.
QVariantMap HostMainWindow::updateDraftCommand(const QVariantMap &payload)
{
    const QString refusal = draftRefusal(true);
    if (!refusal.isEmpty())
        return fail(refusal);
    bool isNumber = false;
    const qint64 routingId = payload.value(key(Payload::RoutingId)).toLongLong(&isNumber);
    if (!isNumber || routingId < 1)
        return fail(QStringLiteral("场景草稿的修改需要指明要修改的路径。"));
    RoadSceneRoute *route = mDraft.route(routingId);
    if (!route)
        return fail(QStringLiteral("场景草稿中没有路径 %1。").arg(routingId));
    RoadSceneRoute changed = *route;
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        const QString &field = it.key();
        if (field == QLatin1String(Payload::RoutingId) || field == QLatin1String(Payload::DeferSnapshotRefresh))
            continue;
        if (field == QLatin1String(Payload::Name)) {
            changed.name = it.value().toString().trimmed();
            if (changed.name.isEmpty())
                return fail(QStringLiteral("路径名称不能为空。"));
        } else if (field == QLatin1String(Payload::TrajectoryAnchors)) {
            if (changed.level != TROVA_NET::RoadRouteLevel::Trajectory)
                return fail(QStringLiteral("只有轨迹级路径可以修改轨迹锚点。"));
            QString reason;
            if (!HostSceneItems::readWaypoints(it.value(), &changed.waypoints, &reason))
                return fail(reason);
            if (changed.waypoints.size() < 2)
                return fail(QStringLiteral("轨迹至少需要两个锚点。"));
            changed.path = HostRoutePlanner::trajectoryPath(changed.waypoints);
        } else if (field == QLatin1String(Payload::TrajectoryInteractionMode)) {
            const int mode = it.value().toInt(&isNumber);
            if (!isNumber || (mode != 0 && mode != 1))
                return fail(QStringLiteral("轨迹交互模式必须是 0 或 1。"));
            changed.interactionMode = mode;
        } else {
            return fail(QStringLiteral("场景草稿不支持修改“%1”。").arg(field));
        }
    }
    *route = changed;
    return draftAnswer(QStringLiteral("路径“%1”已更新。").arg(changed.name));
}

QVariantMap HostMainWindow::checkpointDraftCommand(const QVariantMap &payload)
{
    const QString refusal = draftRefusal(false);
    if (!refusal.isEmpty())
        return fail(refusal);
    QString label = payload.value(key(Payload::HistoryLabel)).toString().trimmed();
    if (label.isEmpty())
        label = QStringLiteral("场景内修改");
    if (!mDraft.differsFrom(mNet.sceneLibrary()))
        return draftAnswer(QStringLiteral("场景草稿没有新的修改。"));
    const QString error = takeDraftIntoLibrary(label);
    return error.isEmpty() ? draftAnswer(QStringLiteral("已记入撤销历史：%1").arg(label)) : fail(error);
}

QString HostMainWindow::takeDraftIntoLibrary(const QString &label)
{
    const HostDocumentState before = documentState();
    RoadFragmentScene scene = *mNet.sceneLibrary().fragmentScene(mDraft.sceneId());
    scene.routes = mDraft.routes();
    QString error;
    if (!mNet.sceneLibrary().updateFragmentScene(scene, &error))
        return error;
    mHistory.record(label, before, documentState());
    return {};
}

QVariantMap HostMainWindow::commitDraftCommand()
{
    const QString refusal = draftRefusal(true);
    if (!refusal.isEmpty())
        return fail(refusal);
    const qint64 sceneId = mDraft.sceneId();
    const QString name = mNet.sceneLibrary().fragmentScene(sceneId)->name;
    if (mDraft.differsFrom(mNet.sceneLibrary())) {
        const QString error = takeDraftIntoLibrary(QStringLiteral("提交场景“%1”").arg(name));
        if (!error.isEmpty())
            return fail(error);
    }
    mDraft.close();
    return HostCommandTable::answer(true, QStringLiteral("场景“%1”已提交。").arg(name),
                                    historyData({{key(AnswerData::SceneId), sceneId}}), true);
}

QVariantMap HostMainWindow::cancelDraftCommand()
{
    if (!mDraft.isOpen())
        return HostCommandTable::answer(true, QStringLiteral("没有打开的场景草稿，无需取消。"));
    mDraft.close();
    return HostCommandTable::answer(true, QStringLiteral("已取消场景草稿。"), historyData(), true);
}

// Every fragment scene's routes go back to what the file holds, as one step
// of the history; the workbench's settings stay.
QVariantMap HostMainWindow::discardUnsavedCommand()
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    if (mDraft.isOpen())
        return fail(QStringLiteral("请先提交或取消场景草稿，再放弃未保存的场景修改。"));
    const QVariantMap settings{{key(AnswerData::UiConfigStates), QVariantList()}};
    const RoadSceneLibrary saved = libraryWithSavedRoutes();
    if (saved == mNet.sceneLibrary())
        return HostCommandTable::answer(true, QStringLiteral("当前没有需要放弃的场景修改。"), historyData(settings));
    const HostDocumentState before = documentState();
    mNet.sceneLibrary() = saved;
    mHistory.record(QStringLiteral("放弃未保存的场景修改"), before, documentState());
    return HostCommandTable::answer(true, QStringLiteral("已放弃未保存的场景修改。"), historyData(settings), true);
}

RoadSceneLibrary HostMainWindow::libraryWithSavedRoutes() const
{
    const RoadSceneLibrary &saved = mHistory.savedState().library;
    RoadSceneLibrary library = mNet.sceneLibrary();
    QHash<qint64, QVector<RoadSceneRoute>> routes;
    for (const RoadFragmentScene &scene : library.fragmentScenes()) {
        const RoadFragmentScene *savedScene = saved.fragmentScene(scene.id);
        const QVector<RoadSceneRoute> savedRoutes = savedScene ? savedScene->routes : QVector<RoadSceneRoute>();
        if (savedRoutes != scene.routes)
            routes.insert(scene.id, savedRoutes);
    }
    // The saved routes were consistent among themselves, so this holds.
    const QString error = setRoutes(library, routes);
    Q_ASSERT(error.isEmpty());
    return library;
}

void HostMainWindow::followLibrary(bool reload)
{
    if (!mDraft.isOpen())
        return;
    const RoadFragmentScene *scene = mNet.sceneLibrary().fragmentScene(mDraft.sceneId());
    if (!scene)
        mDraft.close();
    else if (reload)
        mDraft.reload(*scene);
}
