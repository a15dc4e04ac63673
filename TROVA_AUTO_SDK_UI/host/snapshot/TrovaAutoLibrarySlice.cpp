/*
 * Reads the scene library part of a host snapshot map and carries it over to runtime snapshots,
 * through one table that pairs each member with its host key. The generic read() and
 * copyFromFull() walk this table when the workspace snapshot is filled.
 */
#include "TrovaAutoLibrarySlice.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoLibrarySlice;

// Every row is full(), so a refresh replaces all of these members, counts and lists alike, with
// those of the last full snapshot.
constexpr Field<Record> fields[] = {
    full<&Record::fragmentSceneCount>(Snapshot::FragmentSceneCount),
    full<&Record::continuousSceneCount>(Snapshot::ContinuousSceneCount),
    full<&Record::fragmentSceneItems>(Snapshot::FragmentSceneItems),
    full<&Record::sceneFolderItems>(Snapshot::SceneFolderItems),
    full<&Record::scenePlacementItems>(Snapshot::ScenePlacementItems),
    full<&Record::fragmentRevisionItems>(Snapshot::FragmentRevisionItems),
    full<&Record::continuousSceneItems>(Snapshot::ContinuousSceneItems),
    full<&Record::sceneSectionTypeItems>(Snapshot::SceneSectionTypeItems),
};

} // namespace

template<>
Table<TrovaAutoLibrarySlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoLibrarySlice>()
{
    return table(fields);
}
