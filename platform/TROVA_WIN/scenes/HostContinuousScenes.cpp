/*
 * Derives a revision number from the content of a fragment scene, and converts continuous scenes
 * to and from the maps the workbench exchanges. The revision is an MD5 over routes, obstacles and
 * lamps, streamed through a buffering device and cut down to a positive number; fragmentRevision
 * caches it by scene id behind a mutex. Segment items carry the stored revision next to the
 * current one, so a reader can tell whether the fragment has changed since. draftRecord describes
 * a draft with its issues, and applyUpdate takes edits back in, all of them or none.
 */
#include "HostContinuousScenes.h"

#include "HostLastTwo.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

// The pointers reach into scene.routes, so they hold only while that list is neither changed nor
// destroyed.
QVector<const RoadSceneRoute *> egoRoutes(const RoadFragmentScene &scene)
{
    QVector<const RoadSceneRoute *> routes;
    for (const RoadSceneRoute &route : scene.routes) {
        if (route.kind == RoadParticipantKind::Ego)
            routes << &route;
    }
    return routes;
}

bool isEgoRoute(const RoadFragmentScene &scene, qint64 routeId)
{
    const QVector<const RoadSceneRoute *> routes = egoRoutes(scene);
    return std::any_of(routes.cbegin(), routes.cend(), [routeId](const RoadSceneRoute *r) { return r->id == routeId; });
}

// Returns an empty string on success and writes *segment only then. Messages count from 1, so
// index 0 is reported as segment 1.
QString readSegment(const QVariant &value, int index, const RoadSceneLibrary &library, RoadContinuousSegment *segment)
{
    const QString which = QStringLiteral("第 %1 个片段").arg(index + 1);
    if (value.userType() != QMetaType::QVariantMap)
        return which + QStringLiteral("不是片段的映射。");
    const QVariantMap map = value.toMap();
    qint64 fragmentId = 0;
    if (!HostValues::wholeNumber(map.value(key(SceneLibraryItem::FragmentSceneId)), &fragmentId) || fragmentId < 1)
        return which + QStringLiteral("缺少片段式场景标识。");
    const RoadFragmentScene *fragment = library.fragmentScene(fragmentId);
    if (!fragment)
        return which + QStringLiteral("的片段式场景 %1 不存在。").arg(fragmentId);
    qint64 revision = 0;
    const QVariant revisionValue = map.value(key(SceneLibraryItem::FragmentRevision));
    // The revision and the route are optional: a missing key leaves 0, while a value that is
    // present must be a whole number of at least 0.
    if (revisionValue.isValid() && (!HostValues::wholeNumber(revisionValue, &revision) || revision < 0))
        return which + QStringLiteral("的场景版本不是不小于 0 的整数。");
    qint64 routeId = 0;
    const QVariant routeValue = map.value(key(SceneLibraryItem::ExecutiveRoutingId));
    if (routeValue.isValid() && (!HostValues::wholeNumber(routeValue, &routeId) || routeId < 0))
        return which + QStringLiteral("的主车路径不是有效的标识。");
    // Route 0 means none chosen yet and is accepted here; draftRecord reports it as an issue
    // instead.
    if (routeId > 0 && !isEgoRoute(*fragment, routeId))
        return which + QStringLiteral("的主车路径 %1 不是片段式场景“%2”的主车路径。").arg(routeId).arg(fragment->name);
    *segment = RoadContinuousSegment(fragmentId, revision, routeId);
    return {};
}

// The revision's bytes as a QDataStream of the default byte order and
// precision writes them: a double's bits big-endian, a bool as a qint8.
char *putNumber(char *at, double value)
{
    // The bits are copied because reading a double through an integer pointer would break the
    // aliasing rules. The value 1.0 comes out as 3F F0 followed by six zero bytes. The target may
    // be unaligned, since one-byte flags precede some numbers; qToBigEndian allows that.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian(bits, at);
    return at + sizeof bits;
}

char *putPoint(char *at, QPointF point)
{
    // The inner call runs first, so x precedes y, as QDataStream writes a QPointF.
    return putNumber(putNumber(at, point.x()), point.y());
}

char *putFlag(char *at, bool value)
{
    *at = char(value ? 1 : 0);
    return at + 1;
}

// Items of ItemBytes each, written a piece of Piece items at a time: an
// item at a time was several writes through the device for each of a long
// recording's points, each hashed alone.
template<int ItemBytes, int Piece, typename Item, typename Put>
void writeInPieces(QDataStream &out, const QVector<Item> &items, Put put)
{
    // The buffer lies on the stack: 4096 points of 16 bytes take 65536 bytes, 256 waypoints of 67
    // bytes take 17152. The put function must not write more than ItemBytes for an item, or a full
    // piece would overrun the array.
    char bytes[Piece * ItemBytes];
    for (int from = 0; from < items.size(); from += Piece) {
        // The last piece may be short: 9000 points go out as 4096, 4096 and 808. An empty list
        // writes nothing.
        const int count = std::min(Piece, items.size() - from);
        char *at = bytes;
        for (int i = from; i < from + count; ++i)
            at = put(at, items[i]);
        out.writeRawData(bytes, int(at - bytes));
    }
}

} // namespace

void HostContinuousScenes::writeLine(QDataStream &out, const QVector<QPointF> &line)
{
    // The count goes first as a quint32, just as Qt 5 streams a QVector, so the bytes equal those
    // of streaming the list itself.
    out << quint32(line.size());
    writeInPieces<2 * sizeof(quint64), 4096>(out, line, putPoint);
}

void HostContinuousScenes::writeWaypoints(QDataStream &out, const QVector<RoadSceneWaypoint> &waypoints)
{
    // Each waypoint takes 67 bytes: eight doubles of 8 bytes and three flags of 1. ItemBytes has
    // to follow when a field is added, and any change to the fields or their order changes the
    // revision of scenes with waypoints. Unlike writeLine, no count is written ahead.
    writeInPieces<8 * sizeof(quint64) + 3, 256>(out, waypoints, [](char *at, const RoadSceneWaypoint &point) {
        at = putPoint(at, point.position);
        at = putNumber(at, point.desiredSpeedKmh);
        at = putNumber(at, point.stopTimeSec);
        at = putFlag(at, point.hasIncomingControl);
        at = putPoint(at, point.incomingControl);
        at = putFlag(at, point.hasOutgoingControl);
        at = putPoint(at, point.outgoingControl);
        return putFlag(at, point.smoothControl);
    });
}

namespace {

// Hands what a QDataStream writes to the hash in large pieces: a scene of a
// million points never lies in memory twice, and its many small fields do
// not each make a call of the hash.
class HashDevice : public QIODevice
{
public:
    HashDevice()
        : mHash(QCryptographicHash::Md5)
    {
        // A QIODevice takes no writes until it is open, so this happens before a stream can be put
        // on it.
        open(QIODevice::WriteOnly);
    }
    QByteArray result()
    {
        // The last bytes, fewer than 64 KiB, still wait in the buffer; without this a small scene
        // would be hashed as if it had no content.
        hashPending();
        return mHash.result();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        // Waiting bytes are hashed before the new ones, so the hash sees them in the order
        // written. With 60000 waiting, 10000 more exceed 65536: the 60000 are hashed and the 10000
        // start the buffer afresh.
        if (mPendingBytes + length > qint64(sizeof mPending))
            hashPending();
        // A block as large as the buffer goes straight to the hash; the buffer is empty by now,
        // either flushed above or never filled. A full piece from writeLine, 65536 bytes, takes
        // this path.
        if (length >= qint64(sizeof mPending)) {
            mHash.addData(data, int(length));
        } else {
            std::memcpy(mPending + mPendingBytes, data, size_t(length));
            mPendingBytes += int(length);
        }
        return length;
    }

private:
    void hashPending()
    {
        mHash.addData(mPending, mPendingBytes);
        mPendingBytes = 0;
    }

    QCryptographicHash mHash;
    char mPending[64 * 1024];
    int mPendingBytes = 0;
};

qint64 hashedRevision(const RoadFragmentScene &scene)
{
    HashDevice device;
    QDataStream out(&device);
    // Fixes how the stream encodes strings and the other types. Segments store revisions, so a
    // different encoding would make unchanged scenes look changed.
    out.setVersion(QDataStream::Qt_5_15);
    for (const RoadSceneRoute &route : scene.routes) {
        // The scene's own id and name are not hashed: renaming a scene keeps its revision, while
        // renaming one of its routes changes it.
        out << route.id << route.name << int(route.kind) << int(route.level) << route.vehicleTypeId
            << route.dispatchTimeSec << route.interactionMode;
        HostContinuousScenes::writeLine(out, route.path);
        HostContinuousScenes::writeWaypoints(out, route.waypoints);
        // Only what a scene has adds to the bytes: a scene without triggers,
        // obstacles and lamps keeps the revision it had before them.
        const TROVA_NET::RoadSceneTrigger &trigger = route.trigger;
        if (trigger.scriptType != 0)
            out << trigger.scriptType << trigger.name << trigger.executiveRoutingId << trigger.targetTtcSec
                << trigger.protectThirdParties;
    }
    for (const TROVA_NET::RoadSceneObstacle &obstacle : scene.obstacles)
        out << obstacle.id << obstacle.name << obstacle.polygon << obstacle.startTimeSec << obstacle.endTimeSec;
    for (const TROVA_NET::RoadSceneLamp &lamp : scene.lamps)
        out << lamp.id << lamp.name << lamp.phaseId << lamp.position << lamp.laneId << lamp.laneConnectorId;
    const QByteArray digest = device.result();
    // Takes the first four digest bytes as a big-endian number, clears the top bit and adds 1,
    // giving 1 to 2147483648. Bytes 00 00 00 00 give 1 and FF FF FF FF give 2147483648, which is
    // why the result is a qint64. It is never 0, so 0 stays free to mean no revision.
    return qint64(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffffU) + 1;
}

// The revisions worked out, by scene. An entry holds the scene's lists it
// was worked out from: while it holds them, a change to the scene's lists
// copies them to new storage, so the same storage means the same content
// and a large scene is hashed once per change, not once per snapshot.
struct RevisionEntry
{
    QVector<RoadSceneRoute> routes;
    QVector<TROVA_NET::RoadSceneObstacle> obstacles;
    QVector<TROVA_NET::RoadSceneLamp> lamps;
    // 0 for none worked out: an empty scene's lists share the storage of
    // an entry never filled.
    qint64 revision = 0;

    // isSharedWith compares storage, not contents. Equal lists in separate storage count as not
    // held, which costs another hash but leads to the same number.
    bool holds(const RoadFragmentScene &scene) const
    {
        return revision != 0 && routes.isSharedWith(scene.routes) && obstacles.isSharedWith(scene.obstacles)
               && lamps.isSharedWith(scene.lamps);
    }
};

// Guards the revisions table, which all callers share across threads.
QMutex revisionsLock;
// The key is the scene id alone, so scenes with the same id from two libraries meet in one entry;
// the storage check in holds tells them apart.
QHash<qint64, HostLastTwo<RevisionEntry>> revisions;

} // namespace

// Looks under the lock, hashes without it, then looks again before storing. Two threads may hash
// the same scene at once, which is harmless because the number depends on the content alone.
qint64 HostContinuousScenes::fragmentRevision(const RoadFragmentScene &scene)
{
    const auto heldNow = [&scene](const RevisionEntry &entry) { return entry.holds(scene); };
    {
        QMutexLocker locker(&revisionsLock);
        HostLastTwo<RevisionEntry> &kept = revisions[scene.id];
        kept.takeBack(heldNow);
        if (heldNow(kept.current()))
            return kept.current().revision;
    }
    // Hashed without the lock: a scene of many routes takes a while, and
    // the window's thread asks for the other scenes' meanwhile.
    RevisionEntry made{scene.routes, scene.obstacles, scene.lamps, hashedRevision(scene)};
    // Declared before the locker and therefore destroyed after the lock is released, so large
    // lists handed over to it are freed without making other threads wait.
    std::vector<RevisionEntry> letGo;
    QMutexLocker locker(&revisionsLock);
    // Looked up afresh, because fragmentRevisionItems may have erased the entry while the lock was
    // free.
    HostLastTwo<RevisionEntry> &kept = revisions[scene.id];
    // Another thread may have worked it out meanwhile.
    kept.takeBack(heldNow);
    if (!heldNow(kept.current()))
        kept.replace(std::move(made), letGo);
    return kept.current().revision;
}

void HostContinuousScenes::forgetReplacedRevisions()
{
    // As in fragmentRevision, this must come before the locker, so that the lists are freed once
    // the lock is gone.
    std::vector<RevisionEntry> letGo;
    QMutexLocker locker(&revisionsLock);
    for (HostLastTwo<RevisionEntry> &kept : revisions)
        kept.forgetReplaced(letGo);
}

// A segment whose fragment scene no longer exists still gets an item, with an empty name and
// current revision 0, which no existing scene can have. FragmentRevision is the number stored in
// the segment; CurrentRevision is worked out from the scene as it is now.
QVariantMap HostContinuousScenes::segmentItem(const RoadContinuousSegment &segment, const RoadSceneLibrary &library)
{
    const RoadFragmentScene *fragment = library.fragmentScene(segment.fragmentSceneId);
    QVariantMap item;
    put(item, SceneLibraryItem::FragmentSceneId, segment.fragmentSceneId);
    put(item, SceneLibraryItem::FragmentName, fragment ? fragment->name : QString());
    put(item, SceneLibraryItem::FragmentRevision, segment.fragmentRevision);
    put(item, SceneLibraryItem::ExecutiveRoutingId, segment.executiveRoutingId);
    put(item, SceneLibraryItem::CurrentRevision, fragment ? fragmentRevision(*fragment) : 0);
    return item;
}

QVariantList HostContinuousScenes::segmentItems(const RoadContinuousScene &scene, const RoadSceneLibrary &library)
{
    QVariantList items;
    for (const RoadContinuousSegment &segment : scene.segments)
        items << segmentItem(segment, library);
    return items;
}

QVariantList HostContinuousScenes::fragmentRevisionItems(const RoadSceneLibrary &library)
{
    {
        // The entries of scenes that are gone let their lists go.
        QSet<qint64> present;
        for (const RoadFragmentScene &scene : library.fragmentScenes())
            present.insert(scene.id);
        // The enclosing block ends the lock before the loop below, where fragmentRevision takes it
        // again; a QMutex is not recursive by default, so holding on to it would deadlock.
        QMutexLocker locker(&revisionsLock);
        // erase returns the next entry, which keeps the iterator valid while entries are removed.
        // An id missing from this library loses its entry even if another library has it; its
        // revision is then simply hashed again.
        for (auto entry = revisions.begin(); entry != revisions.end();)
            entry = present.contains(entry.key()) ? std::next(entry) : revisions.erase(entry);
    }
    QVariantList items;
    for (const RoadFragmentScene &scene : library.fragmentScenes()) {
        // A scene without an ego route stays in the list, with no routes to choose from.
        QVariantList routes;
        for (const RoadSceneRoute *route : egoRoutes(scene))
            routes << QVariantMap{{key(SceneLibraryItem::ChoiceName), route->name},
                                  {key(SceneLibraryItem::ChoiceValue), route->id}};
        QVariantMap item;
        put(item, SceneLibraryItem::SceneId, scene.id);
        put(item, SceneLibraryItem::Revision, fragmentRevision(scene));
        put(item, SceneLibraryItem::Name, scene.name);
        put(item, SceneLibraryItem::ExecutiveRoutingItems, routes);
        items << item;
    }
    return items;
}

QVariantMap HostContinuousScenes::draftRecord(const HostSceneDraft &draft, const RoadSceneLibrary &library)
{
    const RoadContinuousScene &scene = draft.continuousScene();
    QVariantList issues;
    const auto issue = [&issues](const QString &message) {
        issues << QVariantMap{{key(SceneDraft::IssueMessage), message}};
    };
    // Issues do not stop the record from being made; a single one is enough to make Valid false
    // below.
    if (scene.segments.isEmpty())
        issue(QStringLiteral("连续场景还没有片段式场景，请从左侧加入片段式场景。"));
    for (const RoadContinuousSegment &segment : scene.segments) {
        const RoadFragmentScene *fragment = library.fragmentScene(segment.fragmentSceneId);
        if (!fragment)
            continue;
        // At most one issue is raised per segment, from the broadest to the narrowest: no ego
        // route at all, none chosen, or a chosen one that is not among them. The last can occur
        // although readSegment checked the route, because the fragment scene may have been edited
        // since.
        if (egoRoutes(*fragment).isEmpty())
            issue(QStringLiteral("片段式场景“%1”没有主车路径。").arg(fragment->name));
        else if (segment.executiveRoutingId == 0)
            issue(QStringLiteral("片段式场景“%1”还没有选择主车路径。").arg(fragment->name));
        else if (!isEgoRoute(*fragment, segment.executiveRoutingId))
            issue(QStringLiteral("片段式场景“%1”的主车路径 %2 不是它的主车路径。")
                      .arg(fragment->name)
                      .arg(segment.executiveRoutingId));
    }
    QVariantMap record;
    put(record, SceneDraft::Active, true);
    put(record, SceneDraft::Dirty, draft.differsFrom(library));
    put(record, SceneDraft::DraftType, QLatin1String(SceneLibraryWord::Continuous));
    put(record, SceneDraft::SourceSceneId, scene.id);
    put(record, SceneDraft::Name, scene.name);
    // Unlike a new fragment scene, whose empty form the scene list writes
    // at once, a new continuous scene is in the file only once saved: it
    // never counts as saved before that.
    put(record, SceneDraft::NewlyCreated, false);
    put(record, SceneDraft::Valid, issues.isEmpty());
    put(record, SceneDraft::Issues, issues);
    put(record, SceneDraft::Segments, segmentItems(scene, library));
    put(record, SceneDraft::ConnectionRouteItems, QVariantList());
    put(record, SceneLibraryItem::InfiniteLoop, scene.infiniteLoop);
    put(record, SceneLibraryItem::LoopCount, scene.loopCount);
    // The policy is a constant, not read from the scene; applyUpdate accepts no other word for it.
    put(record, SceneLibraryItem::SequencePolicy, QLatin1String(OrderedPolicy));
    return record;
}

QString HostContinuousScenes::applyUpdate(const QVariantMap &payload, const RoadSceneLibrary &library,
                                          RoadContinuousScene *scene)
{
    // Edits go into a copy that replaces *scene only at the end, so a refusal at any field leaves
    // it untouched. A payload with a valid InfiniteLoop and a LoopCount of 0 changes neither.
    // Fields the payload lacks keep their values.
    RoadContinuousScene changed = *scene;
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        const QString &field = it.key();
        const QVariant &value = it.value();
        // Has no effect on the scene, but must be let through, since the last branch refuses
        // unknown fields and with them the whole update.
        if (field == QLatin1String(Payload::DeferSnapshotRefresh))
            continue;
        if (field == QLatin1String(SceneLibraryItem::Segments)) {
            if (value.userType() != QMetaType::QVariantList)
                return QStringLiteral("连续场景的片段必须是片段的列表。");
            const QVariantList items = value.toList();
            // The list replaces the segments as a whole; an empty list removes them all, which
            // draftRecord then reports as an issue.
            changed.segments.clear();
            for (int i = 0; i < items.size(); ++i) {
                RoadContinuousSegment segment;
                const QString reason = readSegment(items.at(i), i, library, &segment);
                if (!reason.isEmpty())
                    return reason;
                changed.segments << segment;
            }
        } else if (field == QLatin1String(SceneLibraryItem::InfiniteLoop)) {
            // The type is checked strictly, because toBool would also convert numbers and strings.
            if (value.userType() != QMetaType::Bool)
                return QStringLiteral("是否无限循环必须是开或关。");
            changed.infiniteLoop = value.toBool();
        } else if (field == QLatin1String(SceneLibraryItem::LoopCount)) {
            qint64 loops = 0;
            // The range is checked on the 64-bit value, so the narrowing to int below cannot lose
            // anything.
            if (!HostValues::wholeNumber(value, &loops) || loops < 1 || loops > 1000000)
                return QStringLiteral("循环次数必须是 1 到 1000000 的整数。");
            changed.loopCount = int(loops);
        } else if (field == QLatin1String(SceneLibraryItem::SequencePolicy)) {
            // There is nothing to store: the one accepted word is what draftRecord reports in any
            // case.
            if (value.toString() != QLatin1String(OrderedPolicy))
                return QStringLiteral("连续场景只能按顺序运行片段（“%1”）。").arg(QLatin1String(OrderedPolicy));
        } else {
            return QStringLiteral("连续场景草稿不支持修改“%1”。").arg(field);
        }
    }
    *scene = changed;
    return {};
}
