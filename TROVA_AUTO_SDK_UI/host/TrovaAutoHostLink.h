#pragma once

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QShortcut;
class QWidget;

// The workbench's hold on the simulator's host window: it adopts the window
// handed in, or loads the main-window library and makes a hidden one; it
// calls the window's members by name; and it knows which window the user
// works in. The window is the link's to delete (deleteHost), unless it is
// given back first (release).
class TrovaAutoHostLink : public QObject
{
    Q_OBJECT

public:
    // Which window the user works in. The shutdown is final: the host
    // window is gone.
    enum class Stage { Workbench, CompatibilityWindow, ShutDown };

    // `eventFilter` watches the host window's events from attach on.
    TrovaAutoHostLink(QObject *host, QObject *eventFilter);

    QObject *host() const { return mHost; }
    QWidget *window() const;
    Stage stage() const { return mStage; }
    void setStage(Stage stage) { mStage = stage; }
    bool workbenchInFront() const { return mStage == Stage::Workbench; }

    // The host window exists afterwards: the one handed in, or a hidden one
    // made by the main-window library.
    bool ensureHost(QString *errorText);
    // The event filter, the relay of the host's open signal and Ctrl+Tab on
    // the host window; each once.
    void attach();
    // Gives the window up without deleting it.
    QObject *release();
    void stopWatching();
    void deleteHost();
    // Marks a library this link loaded never to be unloaded.
    void keepLibraryLoaded();

    // Calls a member of the host window on this thread; false without a
    // host window or when it has no such member.
    template<typename... Arguments>
    bool invoke(const char *member, Arguments... arguments) const
    {
        return mHost && QMetaObject::invokeMethod(mHost, member, Qt::DirectConnection, arguments...);
    }
    bool invokeCommand(const QString &command, const QVariantMap &payload, QVariantMap *answer) const;
    bool invokeSnapshot(const char *member, QVariantMap *answer) const;
    // False when the host gave no runtime state; else `active` says whether
    // a simulation runs or is paused.
    bool querySimulationActive(bool *active) const;

signals:
    void networkOpenStarted();
    void platformToggleRequested();

private:
    QLibrary mLibrary;
    QObject *mHost = nullptr;
    QObject *mEventFilter = nullptr;
    QPointer<QShortcut> mShortcut;
    bool mWatching = false;
    Stage mStage = Stage::Workbench;
};
