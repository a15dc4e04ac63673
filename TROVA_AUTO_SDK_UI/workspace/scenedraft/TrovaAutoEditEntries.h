#pragma once

#include <QObject>
#include <QString>

class TrovaAutoRouteDrawing;
class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoSceneLibrary;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;

// The edit entries through which the page reaches each editing tool
// ("edit-motor", "edit-trigger", ...): each checks that the scene can be
// edited, opens its draft when the entry edits the scene's structure, shows
// the entry's panel and arms its canvas tool. Also the selected scene's
// basic properties as the host reads them (the editor data).
class TrovaAutoEditEntries : public QObject
{
    Q_OBJECT

public:
    TrovaAutoEditEntries(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                         TrovaAutoSceneDrafts &drafts, TrovaAutoWorkspacePanels &panels,
                         TrovaAutoRouteDrawing &routes, TrovaAutoSceneEditing &editing,
                         const TrovaAutoSceneLibrary &library);

    // The label of an entry or of an edit command key ("信号灯编辑" for
    // "signal.savePlan"); the key itself when it has none.
    static QString editEntryDescriptor(const QString &key);

    bool activateEditEntry(const QString &entryKey);
    // The right panel's tab and, for the participants or the elements, its
    // sub tab.
    void showWorkspaceTab(const QString &rightTab, const QString &subTab);
    bool refreshEditorData();

private:
    bool refuseEntry(const QString &title, const QString &result, const QString &message);
    bool startTriggerCreation();

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoWorkspacePanels &mPanels;
    TrovaAutoRouteDrawing &mRoutes;
    TrovaAutoSceneEditing &mEditing;
    const TrovaAutoSceneLibrary &mLibrary;
};
