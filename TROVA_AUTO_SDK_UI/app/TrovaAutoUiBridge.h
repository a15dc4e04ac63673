#pragma once

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoStartupController.h"
#include "TrovaAutoUpdateController.h"
#include "TrovaAutoWorkspaceController.h"

#include <QObject>
#include <QPointer>

class TrovaAutoShellWindow;

// The native object QML sees as "trovaAutoUiBridge": it owns the
// project-open service and the four controllers, wires them to each other,
// and offers QML the canvas rectangle and picture, the clipboard, shortcut
// logging, the theme, the logging settings and the help documents.
class TrovaAutoUiBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString applicationVersion READ applicationVersion CONSTANT)
    Q_PROPERTY(QObject *startupController READ startupController CONSTANT)
    Q_PROPERTY(QObject *workspaceController READ workspaceController CONSTANT)
    Q_PROPERTY(QObject *canvasController READ canvasController CONSTANT)
    Q_PROPERTY(QObject *updateController READ updateController CONSTANT)
    Q_PROPERTY(bool startupSettled READ startupSettled NOTIFY startupSettledChanged)
    Q_PROPERTY(bool lightTheme READ lightTheme WRITE setLightTheme NOTIFY lightThemeChanged)
    Q_PROPERTY(bool loggingEnabled READ loggingEnabled WRITE setLoggingEnabled NOTIFY loggingSettingsChanged)
    Q_PROPERTY(QString loggingMinimumLevel READ loggingMinimumLevel WRITE setLoggingMinimumLevel
                   NOTIFY loggingSettingsChanged)
    Q_PROPERTY(int loggingMaximumSizeMb READ loggingMaximumSizeMb WRITE setLoggingMaximumSizeMb
                   NOTIFY loggingSettingsChanged)

public:
    // AfterFirstFrame holds back what the start page does not need to be
    // drawn (the catalogs, the release notes, the command-line project)
    // until settleStartup().
    enum class StartupWork { Immediate, AfterFirstFrame };

    TrovaAutoUiBridge(QObject *parent, QObject *host, StartupWork work = StartupWork::Immediate);
    ~TrovaAutoUiBridge() override;

    QString productName() const;
    QString applicationVersion() const;
    TrovaAutoProjectOpenService *projectOpenService() { return &mProjectOpenService; }
    TrovaAutoStartupController *startupController() { return &mStartupController; }
    TrovaAutoWorkspaceController *workspaceController() { return &mWorkspaceController; }
    TrovaAutoCanvasController *canvasController() { return &mCanvasController; }
    TrovaAutoUpdateController *updateController() { return &mUpdateController; }

    bool lightTheme() const { return mLightTheme; }
    void setLightTheme(bool lightTheme);

    bool loggingEnabled() const;
    void setLoggingEnabled(bool enabled);
    QString loggingMinimumLevel() const;
    void setLoggingMinimumLevel(const QString &level);
    int loggingMaximumSizeMb() const;
    void setLoggingMaximumSizeMb(int sizeMb);

    void setShellWindow(TrovaAutoShellWindow *shell);
    // Index 0 is the product label, then the startup argument if any.
    void setStartupArguments(const QStringList &arguments);
    // True once the start-up work held back for the first frame has run; QML
    // builds what the first screen does not show from then on.
    bool startupSettled() const { return mStartupSettled; }
    // Runs the held-back start-up work in its order: the catalogs, the
    // release notes, then the command-line project. Once only.
    void settleStartup();

    // The first teardown steps once the QML is gone.
    void clearShutdownCaches();
    // The project-open service's shutdown; true when it is safe to delete.
    bool shutdown();

    Q_INVOKABLE void updateNativeCanvasRect(double x, double y, double width, double height, bool visible);
    // A PNG data URL of the native canvas, or empty when there is none.
    Q_INVOKABLE QString captureNativeCanvasSnapshot();
    Q_INVOKABLE void recordGlobalShortcut(const QString &shortcut, const QString &source);
    Q_INVOKABLE bool copyTextToClipboard(const QString &text);
    // Each returns the empty text on success, else a sentence for the user.
    Q_INVOKABLE QString openUserManual();
    Q_INVOKABLE QString openDeveloperManual();
    Q_INVOKABLE QString openExternalEgoProtocol();
    Q_INVOKABLE bool evaluationPendingForClose();

signals:
    void globalShortcutRequested(QString shortcut);
    void lightThemeChanged();
    void startupSettledChanged();
    void loggingSettingsChanged();

private slots:
    void relayNativeShortcut(const QString &shortcut);
    void handleStartupProjectOpened(const QString &projectPath);

private:
    void applyLoggingSettings(bool enabled, TrovaAutoLogLevel level, int sizeMb);
    void checkReleaseNotes();

    TrovaAutoProjectOpenService mProjectOpenService;
    TrovaAutoStartupController mStartupController;
    TrovaAutoWorkspaceController mWorkspaceController;
    TrovaAutoCanvasController mCanvasController;
    TrovaAutoUpdateController mUpdateController;
    QPointer<TrovaAutoShellWindow> mShellWindow;
    bool mLightTheme = false;
    bool mStartupSettled = true;
    bool mReleaseNotesCheckPending = false;
};
