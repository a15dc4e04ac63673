#include "TrovaAutoRunModeRecovery.h"

#include "TrovaAutoWorkspaceSnapshot.h"

void TrovaAutoRunModeRecovery::apply(TrovaAutoWorkspaceSnapshot &snapshot)
{
    if (!snapshot.valid)
        return;
    if (!snapshot.simulationRunning && !snapshot.simulationPaused) {
        mMode.clear();
        mSessionToken = 0;
        mGeneration = 0;
        mLogged = false;
        return;
    }
    if (snapshot.simulationMode == QLatin1String("live") || snapshot.simulationMode == QLatin1String("preview")) {
        mMode = snapshot.simulationMode;
        mSessionToken = snapshot.projectSessionToken;
        mGeneration = snapshot.runGeneration;
        mLogged = false;
        return;
    }
    if (mMode.isEmpty() || mSessionToken != snapshot.projectSessionToken || snapshot.runGeneration == 0
        || snapshot.runGeneration != mGeneration)
        return;
    if (!mLogged) {
        qWarning("TROVA DUDA recovered transient simulation mode from active run identity: reported %s source %s "
                 "projectSession %llu runGeneration %llu recovered %s",
                 qUtf8Printable(snapshot.simulationMode), qUtf8Printable(snapshot.simulationSource),
                 static_cast<unsigned long long>(snapshot.projectSessionToken),
                 static_cast<unsigned long long>(snapshot.runGeneration), qUtf8Printable(mMode));
        mLogged = true;
    }
    snapshot.simulationMode = mMode;
    snapshot.simulationSource = QStringLiteral("auto");
}
