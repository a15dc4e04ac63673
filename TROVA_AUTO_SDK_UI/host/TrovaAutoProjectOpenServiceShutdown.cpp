/*
 * Takes the project service down in a fixed order: refresh timer, running simulation, return bar
 * and event filter, canvas, then the host object. A step that fails returns false and leaves the
 * later ones undone, with the host still alive, so the call can be repeated. Success is remembered
 * in mShutDown, which makes a further call, such as the destructor's, do nothing. A separate query
 * asks the host whether an evaluation is still pending.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"

#include <QWidget>

using namespace TrovaAutoHostProtocol;

TrovaAutoProjectOpenService::~TrovaAutoProjectOpenService()
{
    shutdownProjectService();
    // A shutdown that failed still leaves no window behind.
    delete mHost;
}

bool TrovaAutoProjectOpenService::shutdownProjectService()
{
    if (mShutDown)
        return true;
    qInfo("TROVA DUDA shutdown: project service begin");
    mRefreshTimer.stop();

    if (mHost && !mProjectPath.isEmpty()) {
        bool active = false;
        if (!querySimulationActive(&active)) {
            qCritical("TROVA DUDA cannot verify simulation state during shutdown.");
            return false;
        }
        // The command's own result is not enough: the state is asked for again, and a stop that
        // was invoked but left the simulation active fails as well.
        if (active) {
            QVariantMap answer;
            const bool stopInvoked = invokeHostCommand(QLatin1String(Command::SimStop), {}, &answer);
            bool stillActive = false;
            const bool checked = querySimulationActive(&stillActive);
            if (!stopInvoked || !checked || stillActive) {
                qCritical("TROVA DUDA failed to stop simulation before shutdown: %s",
                          qUtf8Printable(answer.value(QLatin1String(Answer::Message)).toString()));
                return false;
            }
        }
    }

    if (mReturnBar) {
        mReturnBar->hide();
        delete mReturnBar.data();
    }
    if (mHost && mHostEventFilterInstalled) {
        mHost->removeEventFilter(this);
        mHostEventFilterInstalled = false;
    }

    QString error;
    if (!restoreNativeCanvas(&error)) {
        qCritical("TROVA DUDA failed to restore GraphicsView during shutdown: %s", qUtf8Printable(error));
        return false;
    }
    mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
    qInfo("TROVA DUDA shutdown: GraphicsView restored, deleting TROVA window");
    if (mHost) {
        // The member is cleared first, so code that runs while the host is being destroyed finds
        // no host.
        QObject *host = mHost;
        mHost = nullptr;
        delete host;
    }
    if (mHostLibrary.isLoaded()) {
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
    // A direct connection runs the host's method within this call, so pending is filled in on
    // return.
    if (!QMetaObject::invokeMethod(mHost, HostMember::EvaluationPendingForClose, Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, pending))) {
        qWarning("TROVA DUDA cannot query the pending evaluation close gate.");
        return false;
    }
    return pending;
}
