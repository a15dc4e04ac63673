#pragma once

#include <QObject>
#include <QString>

// Update state and release notes for the QML pages. Automatic updates are not
// offered: the state stays "Disabled".
class TrovaAutoUpdateController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY updateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY updateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY updateChanged)
    Q_PROPERTY(bool releaseNotesPending READ releaseNotesPending NOTIFY updateChanged)
    Q_PROPERTY(QString releaseNotesVersion READ releaseNotesVersion NOTIFY updateChanged)
    Q_PROPERTY(QString releaseNotesSummary READ releaseNotesSummary NOTIFY updateChanged)

public:
    explicit TrovaAutoUpdateController(QObject *parent = nullptr);

    QString state() const { return mState; }
    QString statusText() const { return mStatusText; }
    QString errorText() const { return mErrorText; }
    bool releaseNotesPending() const { return mReleaseNotesPending; }
    QString releaseNotesVersion() const { return mReleaseNotesVersion; }
    QString releaseNotesSummary() const { return mReleaseNotesSummary; }

    // Runs once per controller; later calls do nothing.
    void markUpdatesDisabled();

    Q_INVOKABLE void acknowledgeReleaseNotes();

signals:
    void updateChanged();

private:
    void setStatus(const QString &state, const QString &statusText, const QString &errorText);

    QString mState = QStringLiteral("Disabled");
    QString mStatusText = QStringLiteral("自动更新未启用");
    QString mErrorText;
    bool mReleaseNotesPending = false;
    QString mReleaseNotesVersion;
    QString mReleaseNotesSummary;
    bool mUpdatesMarkedDisabled = false;
};
