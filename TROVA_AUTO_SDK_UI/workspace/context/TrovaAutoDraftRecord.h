#pragma once

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <QVariantList>
#include <QVariantMap>

// A scene draft's record, as the host's draft commands return it, read by
// its members. The record itself stays a map: the workspace page reads it
// whole (sceneDraftData).
class TrovaAutoDraftRecord
{
public:
    explicit TrovaAutoDraftRecord(const QVariantMap &record)
        : mRecord(record)
    {
    }

    bool active() const { return flag(TrovaAutoHostProtocol::SceneDraft::Active); }
    bool dirty() const { return flag(TrovaAutoHostProtocol::SceneDraft::Dirty); }
    bool newlyCreated() const { return flag(TrovaAutoHostProtocol::SceneDraft::NewlyCreated); }
    bool continuous() const
    {
        return text(TrovaAutoHostProtocol::SceneDraft::DraftType)
               == QLatin1String(TrovaAutoSceneLibraryKeys::Continuous);
    }
    QString draftType() const { return text(TrovaAutoHostProtocol::SceneDraft::DraftType); }
    qint64 sourceSceneId() const { return value(TrovaAutoHostProtocol::SceneDraft::SourceSceneId).toLongLong(); }
    QString name() const { return text(TrovaAutoHostProtocol::SceneDraft::Name); }

    // The routes of the draft: the ego vehicle's, the background vehicles'
    // and trajectory pedestrians', the area pedestrians'.
    QVariantList egos() const { return list(TrovaAutoHostProtocol::SceneDraft::Egos); }
    QVariantList participants() const { return list(TrovaAutoHostProtocol::SceneDraft::Participants); }
    QVariantList pedestrians() const { return list(TrovaAutoHostProtocol::SceneDraft::Pedestrians); }

    // The name of the area pedestrians' path, and the trigger name of the
    // first participant on the route; empty when there is none.
    QString pedestrianName(qint64 pathId) const
    {
        namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
        return fieldOfFirst(pedestrians(), RouteItem::PathId, pathId, RouteItem::Name).toString();
    }
    QString triggerName(qint64 routingId) const
    {
        namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
        return fieldOfFirst(participants(), RouteItem::RoutingId, routingId, RouteItem::TriggerName)
            .toString()
            .trimmed();
    }

    // A list of the record by its key (SceneDraft::MotorVehicleTypes, ...).
    QVariantList list(const char *key) const { return value(key).toList(); }
    // The key of the type list a new route of the participant kind and level
    // takes its type from; null for the ego vehicle, which has none.
    static const char *typeListOf(const QString &kind, const QString &level)
    {
        namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
        if (kind == QLatin1String("motor"))
            return SceneDraft::MotorVehicleTypes;
        if (kind == QLatin1String("nonmotor"))
            return SceneDraft::NonmotorVehicleTypes;
        if (kind == QLatin1String("pedestrian"))
            return level == QLatin1String("trajectory") ? SceneDraft::PedestrianVehicleTypes
                                                        : SceneDraft::PedestrianCompositions;
        return nullptr;
    }
    // The code of an entry of a type list; the participant kind of a route.
    static qlonglong typeCodeOf(const QVariant &type)
    {
        return type.toMap().value(QLatin1String(TrovaAutoHostProtocol::SceneDraft::TypeCode)).toLongLong();
    }
    static QString participantKindOf(const QVariant &route)
    {
        return route.toMap().value(QLatin1String(TrovaAutoHostProtocol::RouteItem::ParticipantKind)).toString();
    }

    // The record with a member changed.
    QVariantMap withName(const QString &name) const { return with(TrovaAutoHostProtocol::SceneDraft::Name, name); }
    QVariantMap withDirty(bool dirty) const { return with(TrovaAutoHostProtocol::SceneDraft::Dirty, dirty); }
    // The record as the page reads it: without the routes' drawn lines,
    // which no card shows (the canvas draws them from the record itself),
    // nor their waypoints, which a card asks for (TrovaAutoDraftCards::
    // waypoints()) while it is shown. The page copies what it reads, and a
    // thousand imported objects bring a thousand waypoints each.
    QVariantMap forPage() const
    {
        namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
        QVariantMap page = mRecord;
        for (const char *key : {SceneDraft::Participants, SceneDraft::Egos}) {
            QVariantList shown = list(key);
            if (shown.isEmpty())
                continue;
            for (QVariant &route : shown)
                route = routeForPage(route.toMap());
            page.insert(QLatin1String(key), shown);
        }
        return page;
    }
    // A route of the record as the page reads it (see forPage()).
    static QVariantMap routeForPage(QVariantMap route)
    {
        namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
        route.remove(QLatin1String(RouteItem::Points));
        route.remove(QLatin1String(RouteItem::Waypoints));
        return route;
    }

private:
    QVariant value(const char *key) const { return mRecord.value(QLatin1String(key)); }
    static QVariant fieldOfFirst(const QVariantList &items, const char *idKey, qint64 id, const char *field)
    {
        for (const QVariant &item : items) {
            const QVariantMap map = item.toMap();
            if (map.value(QLatin1String(idKey)).toLongLong() == id)
                return map.value(QLatin1String(field));
        }
        return {};
    }
    bool flag(const char *key) const { return value(key).toBool(); }
    QString text(const char *key) const { return value(key).toString(); }
    QVariantMap with(const char *key, const QVariant &value) const
    {
        QVariantMap changed = mRecord;
        changed.insert(QLatin1String(key), value);
        return changed;
    }

    QVariantMap mRecord;
};
