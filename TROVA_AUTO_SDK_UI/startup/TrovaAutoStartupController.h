#pragma once

#include <QObject>
#include <QString>

class QFileInfo;
class TrovaAutoProjectOpenService;

// The object behind the start page: its state word and texts, and the ways
// into the workspace.
class TrovaAutoStartupController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString startupState READ startupState NOTIFY startupStateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit TrovaAutoStartupController(QObject *parent = nullptr);

    bool busy() const { return mBusy; }
    QString startupState() const { return mStartupState; }
    QString statusText() const { return mStatusText; }
    QString errorText() const { return mErrorText; }

    void setProjectService(TrovaAutoProjectOpenService *service);

    // Index 0 is the product label; the first later argument that is not
    // blank and does not start with "-" is queued as the project to open.
    void openStartupArguments(const QStringList &arguments);

signals:
    void busyChanged();
    void startupStateChanged();
    void statusTextChanged();
    void errorTextChanged();
    void projectOpened(QString projectPath);
    void newProjectCreated();

private:
    void openCommandLineProject(const QFileInfo &file, const QString &suffix);
    // Shows the opening state, then opens the project a moment later, so the
    // page is drawn before the host blocks the event loop.
    void beginProjectOpening(const QString &path, const QString &statusText);
    void finishProjectOpening(const QString &path);
    // Shows why a project did not open; the start page waits for a new choice.
    void showOpenFailure(const QString &errorText);
    void setBusy(bool busy);
    void setStartupState(const QString &state);
    void setErrorText(const QString &text);
    void setStatusText(const QString &text);

    TrovaAutoProjectOpenService *mProjectService = nullptr;
    bool mBusy = false;
    QString mStartupState = QStringLiteral("StartupHome");
    QString mStatusText = QStringLiteral("请选择一个入口开始");
    QString mErrorText;
};
