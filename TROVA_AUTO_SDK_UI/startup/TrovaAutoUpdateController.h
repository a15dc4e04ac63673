#pragma once

#include <QObject>
#include <QString>

// Update state and release notes for the QML pages. Automatic updates are not
// offered: the state stays "Disabled", and nothing is checked, downloaded or
// installed. What it keeps is the release-notes bookkeeping in
// Config/TROVA_AUTO_update_settings.ini: after a change of version it
// publishes the running version's notes until the user acknowledges them.
class TrovaAutoUpdateController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY updateChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY updateChanged)
    Q_PROPERTY(int downloadPercent READ downloadPercent NOTIFY updateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY updateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY updateChanged)
    Q_PROPERTY(bool fallbackAvailable READ fallbackAvailable NOTIFY updateChanged)
    Q_PROPERTY(bool credentialPromptRequired READ credentialPromptRequired NOTIFY updateChanged)
    Q_PROPERTY(
        bool automaticUpdatesEnabled READ automaticUpdatesEnabled WRITE setAutomaticUpdatesEnabled NOTIFY updateChanged)
    Q_PROPERTY(bool releaseNotesPending READ releaseNotesPending NOTIFY updateChanged)
    Q_PROPERTY(QString releaseNotesVersion READ releaseNotesVersion NOTIFY updateChanged)
    Q_PROPERTY(QString releaseNotesSummary READ releaseNotesSummary NOTIFY updateChanged)

public:
    explicit TrovaAutoUpdateController(QObject *parent = nullptr);

    QString state() const { return mState; }
    QString availableVersion() const { return QString(); }
    int downloadPercent() const { return 0; }
    QString statusText() const { return mStatusText; }
    QString errorText() const { return mErrorText; }
    bool fallbackAvailable() const { return false; }
    bool credentialPromptRequired() const { return mCredentialPromptRequired; }
    bool automaticUpdatesEnabled() const { return mAutomaticUpdatesEnabled; }
    bool releaseNotesPending() const { return mReleaseNotesPending; }
    QString releaseNotesVersion() const { return mReleaseNotesVersion; }
    QString releaseNotesSummary() const { return mReleaseNotesSummary; }

    // The launch bookkeeping; runs once per controller, later calls do nothing.
    void markUpdatesDisabled();

    // The update actions do nothing: there is no update to fetch or apply.
    Q_INVOKABLE void retryDownload();
    Q_INVOKABLE bool beginApply();
    Q_INVOKABLE bool openFallbackInstaller();
    Q_INVOKABLE bool connectInternalServer();
    Q_INVOKABLE void dismissInternalCredentialPrompt();
    // Changes nothing: the stored preference is only shown.
    Q_INVOKABLE void setAutomaticUpdatesEnabled(bool enabled);
    Q_INVOKABLE void checkNow();
    Q_INVOKABLE void acknowledgeReleaseNotes();

signals:
    void updateChanged();

private:
    void recordLaunchVersion();
    void prepareReleaseNotes();
    void setStatus(const QString &state, const QString &statusText, const QString &errorText);

    QString mState = QStringLiteral("Disabled");
    QString mStatusText = QStringLiteral("自动更新未启用");
    QString mErrorText;
    bool mCredentialPromptRequired = false;
    bool mAutomaticUpdatesEnabled = true;
    bool mReleaseNotesPending = false;
    QString mReleaseNotesVersion;
    QString mReleaseNotesSummary;
    bool mUpdatesMarkedDisabled = false;
    bool mCredentialPromptDismissed = false;
};
