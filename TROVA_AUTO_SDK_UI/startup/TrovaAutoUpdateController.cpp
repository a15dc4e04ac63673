/*
 * Carries release notes from one launch to the next through three versions stored in an ini file.
 * markUpdatesDisabled starts the work: recordLaunchVersion weighs the stored versions against the
 * running one and, when notes are due, calls prepareReleaseNotes, which loads, stores and
 * publishes them. acknowledgeReleaseNotes closes the cycle, so that later launches of the same
 * version stay quiet. Each step asks settingsPath anew and opens its own QSettings; a failed save
 * is logged and does not stop the step.
 */
#include "TrovaAutoUpdateController.h"

#include "TrovaAutoLogger.h"
#include "TrovaAutoPathKind.h"
#include "TrovaAutoReleaseNotes.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kAutomaticCheckKey = QStringLiteral("Updates/automaticCheckAndDownload");
// The pending version outlives a restart, so notes that were not acknowledged come back at the
// next launch of that version.
const QString kLastLaunchedKey = QStringLiteral("ReleaseNotes/lastLaunchedVersion");
const QString kPendingKey = QStringLiteral("ReleaseNotes/pendingVersion");
const QString kLastAcknowledgedKey = QStringLiteral("ReleaseNotes/lastAcknowledgedVersion");

// The settings file's folder exists (made when missing).
bool settingsFolderReady(const QString &path)
{
    // The empty test turns a skipped settings file into a plain false, so callers need no check of
    // their own.
    return !path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath());
}

// The level follows from words in the event name, with errors tested first:
// "release-notes-pending-save-failed" holds both "pending" and "failed" and is logged as an error,
// "settings-file-skipped" as a warning, "release-notes-ready" as information.
void logUpdateEvent(const QString &event, const QString &detail)
{
    TrovaAutoLogLevel level = TrovaAutoLogLevel::Info;
    if (event.contains(QLatin1String("failed")) || event.contains(QLatin1String("rejected")))
        level = TrovaAutoLogLevel::Error;
    else if (event.contains(QLatin1String("deferred")) || event.contains(QLatin1String("skipped"))
             || event.contains(QLatin1String("pending")) || event.contains(QLatin1String("cancelled")))
        level = TrovaAutoLogLevel::Warning;
    // One arg call fills both places, so a "%1" inside a path is not taken for a placeholder.
    // Trimming drops the space left by an empty detail.
    TrovaAutoLogger::log(level, QStringLiteral("update"), QStringLiteral("event=%1 %2").arg(event, detail).trimmed());
}

// Empty when there is none to use: something there that is no regular file
// (a pipe would block the start for good) is neither read nor replaced.
QString settingsPath()
{
    // A missing file has an empty kind too, so the first launch gets the path and can create the
    // file.
    const QString path =
        joinPath(workspaceFilePath(QStringLiteral("Config")), QStringLiteral("TROVA_AUTO_update_settings.ini"));
    const QString kind = nonRegularPathKind(path);
    if (kind.isEmpty())
        return path;
    logUpdateEvent(QStringLiteral("settings-file-skipped"), QStringLiteral("path=%1 kind=%2").arg(path, kind));
    return {};
}

QString versionDetail(const QString &version)
{
    return QStringLiteral("version=%1").arg(version);
}

} // namespace

// The preference is on when the key, the file or a usable path is missing.
TrovaAutoUpdateController::TrovaAutoUpdateController(QObject *parent)
    : QObject(parent)
{
    const QString path = settingsPath();
    if (!path.isEmpty())
        mAutomaticUpdatesEnabled = QSettings(path, QSettings::IniFormat).value(kAutomaticCheckKey, true).toBool();
}

void TrovaAutoUpdateController::markUpdatesDisabled()
{
    if (mUpdatesMarkedDisabled)
        return;
    // Set before the work, because that work can emit updateChanged, and a slot calling back in
    // must find the launch already handled.
    mUpdatesMarkedDisabled = true;
    recordLaunchVersion();
    setStatus(QStringLiteral("Disabled"), QStringLiteral("当前构建未启用自动更新"), QString());
}

void TrovaAutoUpdateController::retryDownload() { }

bool TrovaAutoUpdateController::beginApply()
{
    return false;
}

bool TrovaAutoUpdateController::openFallbackInstaller()
{
    return false;
}

bool TrovaAutoUpdateController::connectInternalServer()
{
    return false;
}

void TrovaAutoUpdateController::dismissInternalCredentialPrompt()
{
    mCredentialPromptDismissed = true;
    if (!mCredentialPromptRequired)
        return;
    mCredentialPromptRequired = false;
    emit updateChanged();
}

void TrovaAutoUpdateController::setAutomaticUpdatesEnabled(bool enabled)
{
    Q_UNUSED(enabled)
}

void TrovaAutoUpdateController::checkNow() { }

void TrovaAutoUpdateController::recordLaunchVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    const QString path = settingsPath();
    // A version that compareVersions does not find equal to itself is kept out of the bookkeeping.
    if (TrovaAutoReleaseNotes::compareVersions(version, version) != 0 || !settingsFolderReady(path))
        return;
    QString lastLaunched;
    QString pending;
    QString acknowledged;
    {
        // The old values are read before the running version overwrites the last launched one; the
        // other way round, no change would ever show. The block closes this QSettings before
        // prepareReleaseNotes opens its own on the same file.
        QSettings settings(path, QSettings::IniFormat);
        lastLaunched = settings.value(kLastLaunchedKey).toString();
        pending = settings.value(kPendingKey).toString();
        acknowledged = settings.value(kLastAcknowledgedKey).toString();
        settings.setValue(kLastLaunchedKey, version);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            logUpdateEvent(QStringLiteral("release-notes-launch-version-save-failed"), versionDetail(version));
    }
    // A first launch has no stored version and shows no notes. With "1.2" stored and "1.3" running
    // they are prepared; at the next launch both are "1.3", and only the pending entry brings them
    // back. Any difference counts, a return to an older version included.
    const bool versionChanged = !lastLaunched.isEmpty() && lastLaunched != version;
    if (acknowledged != version && (pending == version || versionChanged))
        prepareReleaseNotes();
}

void TrovaAutoUpdateController::prepareReleaseNotes()
{
    const QString version = QCoreApplication::applicationVersion();
    QString summary;
    // A failed load ends here, before anything is stored as pending or published.
    if (!TrovaAutoReleaseNotes::load(version, &summary)) {
        logUpdateEvent(QStringLiteral("release-notes-load-failed"), versionDetail(version));
        return;
    }
    const QString path = settingsPath();
    // If the folder cannot be made, the notes are still published for this run.
    if (settingsFolderReady(path)) {
        QSettings settings(path, QSettings::IniFormat);
        if (settings.value(kLastAcknowledgedKey).toString() == version)
            return;
        settings.setValue(kPendingKey, version);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            logUpdateEvent(QStringLiteral("release-notes-pending-save-failed"), versionDetail(version));
    }
    // The same notes published twice would only repeat the signal.
    if (mReleaseNotesPending && mReleaseNotesVersion == version && mReleaseNotesSummary == summary)
        return;
    mReleaseNotesPending = true;
    mReleaseNotesVersion = version;
    mReleaseNotesSummary = summary;
    emit updateChanged();
    logUpdateEvent(QStringLiteral("release-notes-ready"), versionDetail(version));
}

void TrovaAutoUpdateController::acknowledgeReleaseNotes()
{
    if (!mReleaseNotesPending)
        return;
    const QString path = settingsPath();
    if (settingsFolderReady(path)) {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(kLastAcknowledgedKey, mReleaseNotesVersion);
        // A pending entry for a different version is left in place.
        if (settings.value(kPendingKey).toString() == mReleaseNotesVersion)
            settings.remove(kPendingKey);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            logUpdateEvent(QStringLiteral("release-notes-acknowledge-save-failed"),
                           versionDetail(mReleaseNotesVersion));
    }
    // Cleared even when saving failed, so the notes close for this run. The version and summary
    // stay set.
    mReleaseNotesPending = false;
    emit updateChanged();
    logUpdateEvent(QStringLiteral("release-notes-acknowledged"), versionDetail(mReleaseNotesVersion));
}

// All three values are in place before the one signal, so a slot never reads a new state with an
// old text. An unchanged status emits nothing.
void TrovaAutoUpdateController::setStatus(const QString &state, const QString &statusText, const QString &errorText)
{
    if (mState == state && mStatusText == statusText && mErrorText == errorText)
        return;
    mState = state;
    mStatusText = statusText;
    mErrorText = errorText;
    emit updateChanged();
}
