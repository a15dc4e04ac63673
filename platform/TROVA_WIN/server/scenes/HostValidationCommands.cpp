#include "HostValidationCommands.h"

#include "HostPedestrianWalks.h"
#include "HostRoutePlanner.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QLineF>

#include <algorithm>
#include <optional>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadParticipantKind;
using TROVA_NET::RoadRouteLevel;
using TROVA_NET::RoadScenePedestrianRoute;
using TROVA_NET::RoadSceneRoute;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

// How far (m) a waypoint or the route's line may lie from where the network
// now puts it before it counts as moved.
constexpr qreal MovedDistance = 0.5;

QString categoryLabel(RoadParticipantKind kind)
{
    switch (kind) {
    case RoadParticipantKind::Ego:
        return QStringLiteral("主车路径");
    case RoadParticipantKind::Motor:
        return QStringLiteral("背景机动车");
    case RoadParticipantKind::NonMotor:
        return QStringLiteral("背景非机动车");
    case RoadParticipantKind::Pedestrian:
        break;
    }
    return QStringLiteral("背景行人");
}

bool sameLine(const QVector<QPointF> &a, const QVector<QPointF> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (QLineF(a.at(i), b.at(i)).length() > MovedDistance)
            return false;
    }
    return true;
}

// The issues of one scene's routes, each under a key that stays the same
// from one check to the next while the cause does.
class SceneCheck
{
public:
    SceneCheck(const TROVA_NET::RoadNet &net, const RoadFragmentScene &scene)
        : mNet(net)
        , mScene(scene)
        , mPlanner(net)
    {
    }

    QVariantList issues()
    {
        for (const RoadSceneRoute &route : mScene.routes)
            checkRoute(route);
        for (const RoadScenePedestrianRoute &route : mScene.pedestrianRoutes)
            checkPedestrianRoute(route);
        return mIssues;
    }

private:
    void add(const RoadSceneRoute &route, bool error, const QString &what, const QString &field, const QString &detail)
    {
        add(route.id, route.name, route.kind, error, what, field, detail);
    }

    void add(qint64 routeId, const QString &routeName, RoadParticipantKind kind, bool error, const QString &what,
             const QString &field, const QString &detail)
    {
        const QString source = QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(mScene.id);
        const QString fieldPath = QStringLiteral("routes/%1/%2").arg(routeId).arg(field);
        QVariantMap issue;
        put(issue, Validation::Severity,
            QLatin1String(error ? ValidationSeverity::Error : ValidationSeverity::Warning));
        put(issue, Validation::IssueKey, source + QLatin1Char('|') + fieldPath + QLatin1Char('|') + what);
        put(issue, Validation::Source, source);
        put(issue, Validation::FieldPath, fieldPath);
        put(issue, Validation::Category, TROVA_NET::RoadSceneRouteWords::kindName(kind));
        put(issue, Validation::CategoryLabel, categoryLabel(kind));
        put(issue, Validation::ElementName, routeName);
        put(issue, Validation::Detail, detail);
        put(issue, Validation::Message, QStringLiteral("%1“%2”：%3").arg(mScene.name, routeName, detail));
        mIssues << issue;
    }

    void checkRoute(const RoadSceneRoute &route)
    {
        if (route.vehicleTypeId > 0) {
            const auto types = mNet.vehicleTypes();
            const bool known = std::any_of(types.cbegin(), types.cend(),
                                           [&route](const auto &type) { return type.id == route.vehicleTypeId; });
            if (!known)
                add(route, true, QStringLiteral("unknown"), QStringLiteral("vehicleType"),
                    QStringLiteral("车辆类型 %1 已不在路网中。").arg(route.vehicleTypeId));
        }
        // A trajectory runs where it was drawn, whatever the network.
        if (route.level == RoadRouteLevel::Trajectory)
            return;
        QVector<HostRoutePlanner::Anchor> anchors;
        for (int i = 0; i < route.waypoints.size(); ++i) {
            HostRoutePlanner::Anchor anchor;
            const QPointF placed = route.waypoints.at(i).position;
            const QString reason = mPlanner.resolve(placed, route.level, &anchor);
            const QString field = QStringLiteral("waypoints/%1").arg(i);
            if (!reason.isEmpty()) {
                add(route, true, QStringLiteral("unplaced"), field,
                    QStringLiteral("第 %1 个路径点已不在路网上：%2").arg(i + 1).arg(reason));
                return;
            }
            if (QLineF(placed, anchor.position).length() > MovedDistance)
                add(route, false, QStringLiteral("moved"), field,
                    QStringLiteral("第 %1 个路径点所在的道路位置已变化。").arg(i + 1));
            anchors << anchor;
        }
        QVector<QPointF> line;
        const QString reason = mPlanner.path(anchors, &line);
        if (!reason.isEmpty())
            add(route, true, QStringLiteral("unroutable"), QStringLiteral("points"),
                QStringLiteral("路径已无法连通：%1").arg(reason));
        else if (!sameLine(line, route.path))
            add(route, false, QStringLiteral("changed"), QStringLiteral("points"),
                QStringLiteral("路网变化后路径线形已不同，请检查路径。"));
    }

    // An area route runs only while its composition can send walkers and
    // its waypoints are still joined through the pedestrian areas.
    void checkPedestrianRoute(const RoadScenePedestrianRoute &route)
    {
        const auto flag = [this, &route](const QString &what, const QString &field, const QString &detail) {
            add(route.id, route.name, RoadParticipantKind::Pedestrian, true, what, field, detail);
        };
        const TROVA_NET::RoadPedestrianComposition *composition = mNet.pedestrians().composition(route.compositionId);
        if (!composition || composition->shares.isEmpty())
            flag(QStringLiteral("unknown"), QStringLiteral("composition"),
                 QStringLiteral("行人组成 %1 已不在路网中或没有行人类型。").arg(route.compositionId));
        if (!mWalks)
            mWalks.emplace(mNet.pedestrians());
        QVector<QPointF> way;
        const QString reason = mWalks->walk(route.waypoints, &way);
        if (!reason.isEmpty())
            flag(QStringLiteral("unroutable"), QStringLiteral("points"),
                 QStringLiteral("路径已无法在行人面域中通行：%1").arg(reason));
    }

    const TROVA_NET::RoadNet &mNet;
    const RoadFragmentScene &mScene;
    HostRoutePlanner mPlanner;
    // Built for the first area route only: it lays a grid over the areas.
    std::optional<HostPedestrianWalks> mWalks;
    QVariantList mIssues;
};

} // namespace

HostValidationCommands::HostValidationCommands(HostSession &session)
    : HostCommandArea(session)
{
}

void HostValidationCommands::addTo(HostCommandTable &table)
{
    table.add(Command::SceneValidate, [this](const QVariantMap &p) { return validate(p); });
}

// Every stored fragment scene's routes against the network as it is now.
// Each scene's issues are also the project's, so that a project with a
// problem never counts as passed.
QVariantMap HostValidationCommands::validate(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString scope = payload.value(key(Payload::Scope)).toString();
    if (scope != QLatin1String(ValidationScope::NetworkDependencies))
        return fail(QStringLiteral("不支持的核验范围：“%1”。").arg(scope));
    QVariantList issues;
    QVariantList affected;
    int errors = 0;
    for (const RoadFragmentScene &scene : net().sceneLibrary().fragmentScenes()) {
        const QVariantList sceneIssues = SceneCheck(net(), scene).issues();
        if (sceneIssues.isEmpty())
            continue;
        for (const QVariant &issue : sceneIssues) {
            errors +=
                issue.toMap().value(key(Validation::Severity)).toString() == QLatin1String(ValidationSeverity::Error)
                    ? 1
                    : 0;
        }
        issues += sceneIssues;
        QVariantMap sceneItem;
        put(sceneItem, Validation::SceneName, scene.name);
        put(sceneItem, SceneLibraryItem::Id, QLatin1String(SceneLibraryWord::ScenePrefix) + QString::number(scene.id));
        put(sceneItem, Validation::Issues, sceneIssues);
        affected << sceneItem;
    }
    QVariantMap data;
    put(data, Validation::Issues, issues);
    put(data, Validation::ErrorCount, errors);
    put(data, Validation::WarningCount, issues.size() - errors);
    put(data, Validation::AffectedScenes, affected);
    put(data, Validation::AffectedSceneCount, affected.size());
    const QString message =
        issues.isEmpty()
            ? QStringLiteral("路网依赖核验完成，场景与路网一致。")
            : QStringLiteral("路网依赖核验完成：%1 个场景有 %2 项问题。").arg(affected.size()).arg(issues.size());
    return answer(true, message, data);
}
