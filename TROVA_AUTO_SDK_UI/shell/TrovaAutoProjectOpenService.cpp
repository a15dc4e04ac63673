/*
 * Owns the host object and keeps the current workspace snapshot, and takes both down at shutdown.
 * The host is deleted here unless releaseHost has handed it over first. Shutdown can be called
 * directly or left to the destructor; its work is done once.
 */
#include "TrovaAutoProjectOpenService.h"

#include <QWidget>

TrovaAutoProjectOpenService::TrovaAutoProjectOpenService(QObject *parent, QObject *host)
    : QObject(parent)
    , mHost(host)
{
}

TrovaAutoProjectOpenService::~TrovaAutoProjectOpenService()
{
    shutdownProjectService();
    // Shutdown has already cleared mHost, so this deletes a null pointer, which does nothing.
    delete mHost;
}

void TrovaAutoProjectOpenService::setAutoShellWindow(QWidget *shell)
{
    mAutoShellWindow = shell;
}

TrovaAutoWorkspaceSnapshot TrovaAutoProjectOpenService::currentSnapshot() const
{
    return mWorkspaceSnapshot;
}

void TrovaAutoProjectOpenService::resetCurrentSnapshot()
{
    mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
}

// Ownership passes to the caller, who must delete the host. A second call returns null.
QObject *TrovaAutoProjectOpenService::releaseHost()
{
    QObject *host = mHost;
    mHost = nullptr;
    return host;
}

bool TrovaAutoProjectOpenService::shutdownProjectService()
{
    if (mShutDown)
        return true;
    qInfo("TROVA DUDA shutdown: project service begin");
    mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
    qInfo("TROVA DUDA shutdown: GraphicsView restored, deleting TROVA window");
    if (mHost) {
        QObject *host = mHost;
        // Cleared before the delete, so that a call coming back here while the host is being
        // destroyed finds no host instead of a half-destroyed one.
        mHost = nullptr;
        delete host;
    }
    if (mHostLibrary.isLoaded()) {
        // The hint keeps the library's code mapped even if it is unloaded later, so code and
        // static data from it stay valid until the process ends.
        mHostLibrary.setLoadHints(mHostLibrary.loadHints() | QLibrary::PreventUnloadHint);
        qInfo("TROVA DUDA deferred TROVA_WIN.dll unload until process teardown.");
    }
    mShutDown = true;
    qInfo("TROVA DUDA shutdown: project service complete");
    return true;
}

bool TrovaAutoProjectOpenService::evaluationPendingForClose()
{
    if (!mHost)
        return false;
    bool pending = false;
    // The method is looked up by name at run time, so renaming it in the host fails here and not
    // at compile time. The direct call is needed to have the answer on return; a queued one cannot
    // give a return value.
    if (!QMetaObject::invokeMethod(mHost, "trovaAutoEvaluationPendingForClose", Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, pending))) {
        qWarning("TROVA DUDA cannot query the pending evaluation close gate.");
        // A failed query counts as nothing pending, the same answer as without a host.
        return false;
    }
    return pending;
}
