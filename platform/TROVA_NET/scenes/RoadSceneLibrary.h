#pragma once

#include "RoadContinuousScene.h"
#include "RoadFragmentScene.h"
#include "RoadSceneFolder.h"
#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QVector>

#include <map>

namespace TROVA_NET {

// The library of test scenes kept with a network: folders per scene type,
// fragment scenes and continuous scenes, each with its place in a folder.
// Folders, fragment scenes and continuous scenes have ids of their own,
// above 0; lists come in id order.
//
// The add functions take the record with the id to give (0 for the next
// free one) and return it as added, or null with the reason when the id is
// taken or a reference is unknown: a folder's parent and a scene's folder
// must be there already and be of the scene type, a continuous scene's
// fragments must be there. So the library never points at nothing, and
// folders never contain themselves.
//
// The update functions replace the record kept under the record's id with
// the same checks, and refuse a folder that would lie inside itself or
// change its scene type.
//
// A fragment scene's routes have ids unique among the routes of all its
// scenes; adding or updating a scene gives a route of id 0 the next free
// one and refuses an id another route has. The remove functions refuse what something else
// still refers to: a folder that holds folders or scenes, a fragment scene
// that a continuous scene runs.
class TROVA_NET_EXPORT RoadSceneLibrary
{
    Q_DECLARE_TR_FUNCTIONS(RoadSceneLibrary)

public:
    // "fragment" and "continuous", the words of the file and the workbench.
    static QString typeName(RoadSceneType type);
    // False for any other word.
    static bool typeFromName(const QString &name, RoadSceneType *type);

    const RoadSceneFolder *addFolder(RoadSceneFolder folder, QString *error = nullptr);
    const RoadFragmentScene *addFragmentScene(RoadFragmentScene scene, QString *error = nullptr);
    const RoadContinuousScene *addContinuousScene(RoadContinuousScene scene, QString *error = nullptr);

    bool updateFolder(const RoadSceneFolder &folder, QString *error = nullptr);
    bool updateFragmentScene(const RoadFragmentScene &scene, QString *error = nullptr);
    bool updateContinuousScene(const RoadContinuousScene &scene, QString *error = nullptr);

    bool removeFolder(qint64 id, QString *error = nullptr);
    bool removeFragmentScene(qint64 id, QString *error = nullptr);
    bool removeContinuousScene(qint64 id, QString *error = nullptr);

    QVector<RoadSceneFolder> folders() const;
    QVector<RoadFragmentScene> fragmentScenes() const;
    QVector<RoadContinuousScene> continuousScenes() const;

    // Null when there is no such record.
    const RoadSceneFolder *folder(qint64 id) const;
    const RoadFragmentScene *fragmentScene(qint64 id) const;
    const RoadContinuousScene *continuousScene(qint64 id) const;

    // One above the highest route id of all fragment scenes; 0 when none
    // is left. Obstacles and lamps take ids of the same space.
    qint64 nextRouteId() const;

    bool isEmpty() const;
    // Whether every value is usable: a loop count of at least 1 for a
    // scene that does not loop without end; routes of a level their kind
    // may take, with at least two waypoints and two path points, finite
    // positions, no negative speed, stop or dispatch time, an interaction
    // mode of 0 or 1, no vehicle type for the ego vehicle, and no negative
    // revision or route of a continuous scene's segment; triggers only on
    // background routes, with a finite target; obstacles of three finite
    // corners whose time does not end before it starts; pedestrian area
    // routes of a composition with a count and duration of at least 1 and
    // two finite waypoints and path points; lamps at a finite
    // place on exactly one lane or lane connector. The first fault
    // goes to `error`.
    bool check(QString *error = nullptr) const;
    // What check() asks of one fragment scene's routes and elements; for
    // changes made by scripts, which the library stores as given.
    static bool checkFragmentScene(const RoadFragmentScene &scene, QString *error = nullptr);

private:
    bool checkFolder(qint64 folderId, RoadSceneType type, const QString &what, QString *error) const;
    bool checkFragments(const RoadContinuousScene &scene, QString *error) const;
    // Gives the scene's routes of id 0 their ids; false when an id is taken.
    bool takeRouteIds(RoadFragmentScene &scene, QString *error) const;

    std::map<qint64, RoadSceneFolder> mFolders;
    std::map<qint64, RoadFragmentScene> mFragmentScenes;
    std::map<qint64, RoadContinuousScene> mContinuousScenes;
};

TROVA_NET_EXPORT bool operator==(const RoadSceneLibrary &a, const RoadSceneLibrary &b);
TROVA_NET_EXPORT bool operator!=(const RoadSceneLibrary &a, const RoadSceneLibrary &b);

} // namespace TROVA_NET
