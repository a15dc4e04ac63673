#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>

// The state words of the workspace, each an enum whose keys are the words
// themselves: the workspace controller's properties give the page the word
// of a state ("SimIdle", "ProjectDirty", ...), and the page compares with
// them too (AutoStateWords).
class TrovaAutoStateWords
{
    Q_GADGET

public:
    // The open project: none, as in its file, or changed since.
    enum class Project { NoProject, ProjectOpen, ProjectDirty };
    Q_ENUM(Project)

    // The scene selected in the library.
    enum class Scene { NoScene, FragmentSceneSelected, ContinuousSceneSelected };
    Q_ENUM(Scene)

    // The selected scene against its file: new, changed or saved.
    enum class SceneSave { NoScene, SceneNew, SceneDirty, SceneSaved };
    Q_ENUM(SceneSave)

    // The run: idle, or a preview or live run going, paused or stopping.
    enum class Run { SimIdle, PreviewRunning, PreviewPaused, PreviewStopping, LiveRunning, LivePaused, LiveStopping };
    Q_ENUM(Run)

    // The word of a state, as the page sees it.
    template<typename State>
    static QString word(State state)
    {
        return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
    }

    // A running or paused run.
    static bool isRun(Run state)
    {
        return state == Run::PreviewRunning || state == Run::PreviewPaused || state == Run::LiveRunning
               || state == Run::LivePaused;
    }
    // A live run, in any of its states.
    static bool isLive(Run state)
    {
        return state == Run::LiveRunning || state == Run::LivePaused || state == Run::LiveStopping;
    }
};
