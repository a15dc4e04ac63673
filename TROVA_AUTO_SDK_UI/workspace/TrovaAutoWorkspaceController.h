#pragma once

#include "TrovaAutoWorkspaceSnapshot.h"

#include <QObject>
#include <QString>

class TrovaAutoCanvasController;
class TrovaAutoProjectOpenService;

// The one object behind the QML workspace page: the platform, project and
// scene state words, the lists taken from the host's snapshots and the
// operations of the page. Its members are implemented by topic: the core
// (project, platform, snapshot) here, scene editing in
// TrovaAutoWorkspaceControllerEditing.cpp.
class TrovaAutoWorkspaceController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString activePlatform READ activePlatform NOTIFY activePlatformChanged)
    Q_PROPERTY(QString projectState READ projectState NOTIFY projectStateChanged)
    Q_PROPERTY(QString currentProjectName READ currentProjectName NOTIFY currentProjectNameChanged)
    Q_PROPERTY(QString currentProjectPath READ currentProjectPath NOTIFY currentProjectPathChanged)

public:
    explicit TrovaAutoWorkspaceController(QObject *parent = nullptr);

    QString activePlatform() const { return mActivePlatform; }
    QString projectState() const { return mProjectState; }
    QString currentProjectName() const { return mCurrentProjectName; }
    QString currentProjectPath() const { return mCurrentProjectPath; }

    void setProjectOpenService(TrovaAutoProjectOpenService *service);
    void setCanvasController(TrovaAutoCanvasController *canvas);

    void refreshFromWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot);
    void handleProjectSwitched(const QString &projectPath);
    void handleProjectIdentityRefreshed(const QString &projectPath);
    void clearProjectState();

    Q_INVOKABLE void setActivePlatform(const QString &activePlatform);
    Q_INVOKABLE void togglePlatform();

    // Scene editing.
    Q_INVOKABLE bool requestAutoHistoryCommand(const QString &commandKey);
    Q_INVOKABLE bool commitRouteDraft();
    Q_INVOKABLE bool createTriggerAtCanvasPoint(double sceneX, double sceneY);

signals:
    void activePlatformChanged();
    void projectStateChanged();
    void currentProjectNameChanged();
    void currentProjectPathChanged();

private:
    void setCurrentProjectPath(const QString &path);
    void setCurrentProjectName(const QString &name);
    void setProjectState(const QString &state);

    TrovaAutoProjectOpenService *mProjectOpenService = nullptr;
    TrovaAutoCanvasController *mCanvasController = nullptr;
    QString mActivePlatform = QStringLiteral("AutoActive");
    QString mProjectState = QStringLiteral("NoProject");
    QString mCurrentProjectName;
    QString mCurrentProjectPath;
};
