/*
 * Fills a workspace snapshot from a host map and completes a runtime snapshot from the last full
 * one. The snapshot's own few members have a table here, and each slice brings its own through
 * fieldsOf. For a refresh, readHostMap must run before copyFullMembersFrom, because reading sets a
 * member to its default when its key is missing and would wipe out copied values.
 */
#include "TrovaAutoWorkspaceSnapshot.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoSnapshotFields.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoWorkspaceSnapshot;

// The path asked for stays unless the host reports one.
void readReportedPath(Record &snapshot, const QVariantMap &map, const char *key, bool)
{
    // A missing key also ends up as an empty text here, so it leaves the path alone.
    const QString reported = map.value(QLatin1String(key)).toString();
    if (!reported.isEmpty())
        snapshot.projectPath = reported;
}

// What the snapshot is, apart from valid and errorText, which the project
// session reads before the rest.
constexpr Field<Record> fields[] = {
    {Snapshot::ProjectPath, &readReportedPath, &copyValue<&Record::projectPath>},
    full<&Record::sourceNetPath>(Snapshot::SourceNetPath),
    runtime<&Record::projectSessionToken>(Snapshot::ProjectSessionToken),
    runtime<&Record::snapshotTimestampMs>(Snapshot::SnapshotTimestampMs),
};

} // namespace

template<>
Table<TrovaAutoWorkspaceSnapshot> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoWorkspaceSnapshot>()
{
    return table(fields);
}

// All tables read the same flat map, and each writes only to its own record, so the order of these
// calls does not matter. A new slice needs a line here and one in copyFullMembersFrom.
void TrovaAutoWorkspaceSnapshot::readHostMap(const QVariantMap &hostMap, bool typedRuntimeEvents)
{
    read(*this, hostMap, typedRuntimeEvents);
    read(run, hostMap, typedRuntimeEvents);
    read(network, hostMap, typedRuntimeEvents);
    read(library, hostMap, typedRuntimeEvents);
    read(scene, hostMap, typedRuntimeEvents);
    read(monitor, hostMap, typedRuntimeEvents);
    read(result, hostMap, typedRuntimeEvents);
}

void TrovaAutoWorkspaceSnapshot::copyFullMembersFrom(const TrovaAutoWorkspaceSnapshot &full)
{
    // This also sets projectPath to the full snapshot's path, even when the runtime map reported
    // one.
    copyFromFull(*this, full);
    copyFromFull(run, full.run);
    copyFromFull(network, full.network);
    copyFromFull(library, full.library);
    copyFromFull(scene, full.scene);
    // The monitor and result tables have no copy functions, so these two calls change nothing
    // until a full() or runtimeOrFull() row is added there.
    copyFromFull(monitor, full.monitor);
    copyFromFull(result, full.result);
}
