#pragma once

#include "TrovaAutoLibrarySlice.h"
#include "TrovaAutoWorkspaceListModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

class TrovaAutoSceneDrafts;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;

// The scene library: the snapshot's library slice, the scene rows it makes,
// the tree of sceneModel with the type shown, the search and the folders
// opened, the key lists and folder summaries of the panel's selection modes,
// and whether continuous scenes are offered. A folder toggled open or closed
// reaches the view as an insertion or removal of its rows only.
class TrovaAutoSceneLibrary : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneLibrary(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                          TrovaAutoWorkspacePanels &panels, TrovaAutoSceneDrafts &drafts);

    QAbstractListModel *sceneModel() { return &mSceneModel; }
    QString sceneTypeFilter() const { return mSceneTypeFilter; }
    QString sceneSearchText() const { return mSceneSearchText; }
    int sceneSearchResultCount() const { return mSceneSearchResultCount; }
    int sceneSearchTotalCount() const { return mSceneSearchTotalCount; }
    bool continuousSceneFeatureEnabled() const { return mContinuousSceneFeatureEnabled; }
    const TrovaAutoLibrarySlice &library() const { return mLibrary; }
    // The scene rows of both types as the last full snapshot gave them.
    const QVector<TrovaAutoWorkspaceListItem> &sceneRows() const { return mSceneRows; }

    bool folderExpanded(const QString &folderKey) const { return mExpandedFolderKeys.contains(folderKey); }
    // A row of the tree as shown; found false when it has none.
    TrovaAutoWorkspaceListItem treeRow(const QString &key, bool *found) const;
    bool treeHasSceneNamed(const QString &name) const;
    QString folderName(const QString &folderKey) const;
    QVariantMap continuousSceneMap(const QString &key) const;

    QVariantList sceneKeys() const;
    QVariantList deletableSceneKeys() const;
    QVariantMap sceneFolderDeleteInfo(const QString &folderKey) const;
    void toggleSceneFolder(const QString &folderKey);
    void setSceneTypeFilter(const QString &sceneTypeFilter);
    void setSceneSearchText(const QString &sceneSearchText);
    bool setContinuousSceneFeatureEnabled(bool enabled);
    // While a run goes no other scene or scene type may be taken up: says so
    // and returns true.
    bool refuseSceneSwitchDuringRun();

    void rebuildSceneLibraryTree(bool incremental);
    // A full snapshot's lists; folders of a new project start open.
    void takeLibrary(const TrovaAutoLibrarySlice &library);
    void rebuildSceneRows();
    // The operation log's row of the first library read of a project.
    void noteRead();
    // A project taken up: the fragment scenes shown, no search, no rows;
    // its folders start open.
    void resetForProject();
    void forgetRows();
    void clearLists();
    void forgetFolders(const QStringList &folderKeys);
    void renameSceneRow(const QString &sceneKey, const QString &name);
    // At shutdown: everything emptied without signals.
    void clear();

signals:
    void sceneTypeFilterChanged();
    void sceneSearchTextChanged();
    void sceneSearchCountsChanged();
    void continuousSceneFeatureEnabledChanged();
    // The tree was built anew: the selected scene follows its row.
    void treeRebuilt();

private:
    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoWorkspacePanels &mPanels;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoWorkspaceListModel mSceneModel{this};
    TrovaAutoLibrarySlice mLibrary;
    QVector<TrovaAutoWorkspaceListItem> mSceneRows;
    QSet<QString> mExpandedFolderKeys;
    bool mExpandAllFolders = false;
    QString mSceneTypeFilter = QStringLiteral("fragment");
    QString mSceneSearchText;
    int mSceneSearchResultCount = 0;
    int mSceneSearchTotalCount = 0;
    bool mContinuousSceneFeatureEnabled = false;
    bool mSceneLibraryRead = false;
};
