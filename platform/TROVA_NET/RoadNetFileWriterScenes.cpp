/*
 * Writes the scene library and the run settings to the database, row by row, giving up at the
 * first insert that fails with its reason in `reason`. Folders go first, then fragment scenes,
 * then continuous scenes, so the folders and fragments that scenes refer to by id are written
 * before them.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {

bool RoadNetFileWriter::writeSceneLibrary(QSqlDatabase database, QString *reason) const
{
    const RoadSceneLibrary &library = mNet.sceneLibrary();

    SqlInsert folder(database, "INSERT INTO scene_folder (id, scene_type, name, parent_id, order_index)"
                               " VALUES (?, ?, ?, ?, ?)");
    for (const RoadSceneFolder &f : library.folders()) {
        if (!folder.run({f.id, RoadSceneLibrary::typeName(f.sceneType), f.name, idOrNull(f.parentId), f.orderIndex},
                        reason))
            return false;
    }

    SqlInsert fragment(database, "INSERT INTO fragment_scene (id, name, folder_id, order_index) VALUES (?, ?, ?, ?)");
    for (const RoadFragmentScene &s : library.fragmentScenes()) {
        if (!fragment.run({s.id, s.name, idOrNull(s.folderId), s.orderIndex}, reason))
            return false;
    }

    SqlInsert continuous(database, "INSERT INTO continuous_scene (id, name, folder_id, order_index, infinite_loop,"
                                   " loop_count) VALUES (?, ?, ?, ?, ?, ?)");
    SqlInsert segment(database,
                      "INSERT INTO continuous_scene_segment (scene_id, seq, fragment_scene_id) VALUES (?, ?, ?)");
    // Each scene's own row goes in before the segments that carry its id.
    for (const RoadContinuousScene &s : library.continuousScenes()) {
        if (!continuous.run({s.id, s.name, idOrNull(s.folderId), s.orderIndex, int(s.infiniteLoop), s.loopCount},
                            reason))
            return false;
        // The position is stored because rows have no order of their own and a fragment may
        // repeat: fragments 7, 9, 7 become (0, 7), (1, 9), (2, 7).
        for (int seq = 0; seq < s.fragmentSceneIds.size(); ++seq) {
            if (!segment.run({s.id, seq, s.fragmentSceneIds[seq]}, reason))
                return false;
        }
    }
    return true;
}

bool RoadNetFileWriter::writeRunSettings(QSqlDatabase database, QString *reason) const
{
    const RoadRunSettings settings = mNet.runSettings();
    // The id is fixed at 1, as a network has a single set of run settings.
    SqlInsert row(database, "INSERT INTO run_settings (id, duration_sec, accuracy_hz, multiplier, random_seed)"
                            " VALUES (1, ?, ?, ?, ?)");
    return row.run({settings.durationSec, settings.accuracyHz, settings.multiplier, settings.randomSeed}, reason);
}

} // namespace TROVA_NET
