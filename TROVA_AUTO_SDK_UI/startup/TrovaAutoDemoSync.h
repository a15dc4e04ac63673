#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TrovaAutoDemoCatalog;

// Keeps the demo directory in step with the packaged demos. When the package
// changed, the managed files are backed up into a stage directory, the new
// networks staged beside them and a roll-back record committed before the
// first demo file changes; the new state record is then committed in one
// atomic write. A run cut short is undone from the backups at the next run,
// and one that fails while applying is undone at once. Files the program
// does not manage are never touched.
//
// One object per start page: after an apply that failed, every later call
// fails at once with the same message until the program restarts.
class TrovaAutoDemoSync
{
public:
    // Called with a step's name after each change the synchronisation makes
    // on disk, in the thread that runs it; a test stops a run there.
    using StepObserver = std::function<void(const QString &step)>;
    static void setStepObserver(StepObserver observer);

    // Brings `demoDirectory` in step with `catalog` (which has no error).
    // On false `errorMessage`, when given, receives the message.
    bool synchronize(const TrovaAutoDemoCatalog &catalog, const QString &demoDirectory, QString *errorMessage);

    bool blocked() const { return mBlocked; }
    QString blockedMessage() const { return mBlockedMessage; }
    // The names the last run managed: its state record's, or the built-in
    // demo file names without one.
    QStringList managedFileNames() const { return mManagedFileNames; }
    // The demo file names the last full synchronisation removed from the
    // package.
    QStringList retiredFileNames() const { return mRetiredFileNames; }

private:
    bool mBlocked = false;
    QString mBlockedMessage;
    QStringList mManagedFileNames;
    QStringList mRetiredFileNames;
};
