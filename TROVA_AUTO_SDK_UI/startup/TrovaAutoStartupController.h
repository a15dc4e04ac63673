#pragma once

#include "TrovaAutoDemoSync.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class QFileInfo;
class TrovaAutoProjectOpenService;
struct TrovaAutoWorkspaceSnapshot;

// The object behind the start page: its state word and texts, the demo and
// recent-project lists, and the ways into the workspace (a local file, a
// recent project, a demo, the command-line project, a new network).
//
// The implementation is split by topic: the open and create flows here, the
// local project index (Config/projects.json) in ...Index.cpp, the recent
// rows' derived keys in ...Rows.cpp and the demo catalog in ...Demos.cpp.
class TrovaAutoStartupController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString startupState READ startupState NOTIFY startupStateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString pendingProjectName READ pendingProjectName NOTIFY pendingProjectNameChanged)
    Q_PROPERTY(QVariantList demoProjects READ demoProjects NOTIFY projectCatalogChanged)
    Q_PROPERTY(QVariantList recentProjects READ recentProjects NOTIFY projectCatalogChanged)
    Q_PROPERTY(QString demoCatalogText READ demoCatalogText NOTIFY projectCatalogChanged)
    Q_PROPERTY(QString recentCatalogText READ recentCatalogText NOTIFY projectCatalogChanged)

public:
    // Asks the user for a project file (caption, start folder, filter); empty
    // when cancelled. The default shows Qt's modal file dialog.
    using FileChooser = std::function<QString(const QString &, const QString &, const QString &)>;

    // Deferred: the demo and project catalogs wait for loadDeferredCatalogs(),
    // so that the start page can be drawn first.
    enum class CatalogLoading { Immediate, Deferred };

    explicit TrovaAutoStartupController(QObject *parent = nullptr,
                                        CatalogLoading loading = CatalogLoading::Immediate);
    ~TrovaAutoStartupController() override;

    bool busy() const { return mBusy; }
    QString startupState() const { return mStartupState; }
    QString statusText() const { return mStatusText; }
    QString errorText() const { return mErrorText; }
    QString pendingProjectName() const { return mPendingProjectName; }
    QVariantList demoProjects() const { return mDemoProjects; }
    QVariantList recentProjects() const { return mRecentProjects; }
    QString demoCatalogText() const { return mDemoCatalogText; }
    QString recentCatalogText() const { return mRecentCatalogText; }

    // Follows the service's project changes and full snapshots into the
    // local project index; null detaches.
    void setProjectService(TrovaAutoProjectOpenService *service);

    // Index 0 is the product label; the first later argument that is not
    // blank and does not start with "-" is as the project to open; a deferred controller opens it after
    // its catalogs have loaded.
    void openStartupArguments(const QStringList &arguments);
    // A deferred controller's first catalog load (demo synchronisation, then
    // the project index); nothing when the catalogs are loaded already.
    void loadDeferredCatalogs();

    void setFileChooser(FileChooser chooser);

    // The accuracy a new network is made with: the primary screen's refresh
    // rate, rounded (a half up) and bounded to 1..1000; 60 without a screen.
    static int simulationAccuracy(bool hasScreen, qreal refreshRate);

    Q_INVOKABLE void openDemoProject(const QString &projectName);
    Q_INVOKABLE void openRecentProject(const QString &projectName);
    Q_INVOKABLE void createNewProject();
    Q_INVOKABLE void chooseLocalFile();
    Q_INVOKABLE void clearError();
    Q_INVOKABLE void removeRecentProject(const QString &projectPath);
    Q_INVOKABLE void refreshProjectCatalogs();
    Q_INVOKABLE void clearInvalidRecentProjects();
    Q_INVOKABLE void resetDemoProject(const QString &demoId);

signals:
    void busyChanged();
    void startupStateChanged();
    void statusTextChanged();
    void errorTextChanged();
    void pendingProjectNameChanged();
    void projectCatalogChanged();
    void projectOpened(QString projectPath);
    void newProjectCreated();

private:
    // The status text while the page waits for another choice after a
    // failed open.
    static const QString OpenFailedStatus;

    // Open and create flows.
    void openCommandLineProject(const QFileInfo &file, const QString &suffix);
    // Shows the opening state, then opens the project a moment later, so the
    // page is drawn before the host blocks the event loop.
    void beginProjectOpening(const QString &path, const QString &displayName, const QString &statusText);
    // Shows the opening state unless an open is under way; false then.
    bool showOpening(const QString &displayName, const QString &statusText);
    void finishProjectOpening(const QString &path, const QString &displayName);
    void finishNewProject();
    // A request refused before any open started: the state word stays.
    void refuseOpen(const QString &errorText, const QString &statusText);
    void setBusy(bool busy);
    void setStartupState(const QString &state);
    void setErrorText(const QString &text);
    void setStatusText(const QString &text);
    void setPendingProjectName(const QString &name);

    // The local project index.
    void loadProjectIndex();
    bool saveProjectIndex(QString *errorText = nullptr);
    void updateProjectIndex(const QString &path, const TrovaAutoWorkspaceSnapshot &snapshot, bool opened);
    // The text shown where the recent list is empty, or empty.
    QString emptyRecentCatalogText() const;

    // Recent rows.
    void decorateProjectRow(QVariantMap &row) const;
    void appendDemoRowsToRecent();
    void syncDemoOpenedTexts();
    // The position of the first recent row whose path equals `path`
    // ignoring case; -1 when there is none.
    int findRecentRow(const QString &path) const;

    // The demo catalog: rebuilds the demo rows after bringing the demo
    // directory in step with the package.
    void reloadDemoCatalog();
    bool synchronizeDemos(QString *errorMessage);
    // Puts back the deleted demo of that catalog id before it is opened;
    // false, with the message when one is asked for, when it cannot.
    bool restoreDemoBeforeOpen(const QString &demoId, QString *errorMessage);
    // Puts back the deleted demo that `path` denotes; false, with the reason
    // when there is one, when the path denotes no demo or it cannot be put back.
    bool restoreDemoForPath(const QString &path, QString *errorText);
    void appendDemoFileName(const QString &name);

    QPointer<TrovaAutoProjectOpenService> mProjectService;
    bool mBusy = false;
    QString mStartupState = QStringLiteral("StartupHome");
    QString mStatusText = QStringLiteral("请选择一个入口开始");
    QString mErrorText;
    QString mPendingProjectName;
    QString mLastLocalFolder;
    QVariantList mDemoProjects;
    QVariantList mRecentProjects;
    QString mDemoCatalogText;
    QString mRecentCatalogText;
    // Demo file names the demo synchronisation removed; their index entries
    // in the demo folder are dropped.
    QStringList mRetiredDemoFileNames;
    bool mDemoCatalogReady = false;
    bool mCatalogsLoaded = false;
    // Start-up arguments that wait for a deferred catalog load.
    QStringList mDeferredArguments;
    // Every file name that denotes a demo network, letter case ignored.
    QStringList mDemoFileNames;
    TrovaAutoDemoSync mDemoSync;
    FileChooser mFileChooser;
};
