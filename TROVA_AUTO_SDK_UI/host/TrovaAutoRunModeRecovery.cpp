/*
 * Keeps the last "live" or "preview" together with the session and generation it was seen in, and
 * writes it over any other mode reported for that same run. The memory lasts from one apply() to
 * the next, so one object has to see the snapshots in order. An invalid snapshot changes nothing,
 * and one that is neither running nor paused clears the memory.
 */
#include "TrovaAutoRunModeRecovery.h"

#include "TrovaAutoWorkspaceSnapshot.h"

void TrovaAutoRunModeRecovery::apply(TrovaAutoWorkspaceSnapshot &snapshot)
{
    if (!snapshot.valid)
        return;
    if (!snapshot.run.simulationRunning && !snapshot.run.simulationPaused) {
        mMode.clear();
        mSessionToken = 0;
        mGeneration = 0;
        mLogged = false;
        return;
    }
    if (snapshot.run.simulationMode == QLatin1String("live") || snapshot.run.simulationMode == QLatin1String("preview")) {
        mMode = snapshot.run.simulationMode;
        mSessionToken = snapshot.projectSessionToken;
        mGeneration = snapshot.run.runGeneration;
        mLogged = false;
        return;
    }
    // Generation 0 does not match even if 0 was remembered. With "preview" kept for session 5,
    // generation 2, another mode reported for 5 and 2 becomes "preview"; a snapshot of generation
    // 3 is left as it is.
    if (mMode.isEmpty() || mSessionToken != snapshot.projectSessionToken || snapshot.run.runGeneration == 0
        || snapshot.run.runGeneration != mGeneration)
        return;
    if (!mLogged) {
        qWarning("TROVA DUDA recovered transient simulation mode from active run identity: reported %s source %s "
                 "projectSession %llu runGeneration %llu recovered %s",
                 qUtf8Printable(snapshot.run.simulationMode), qUtf8Printable(snapshot.run.simulationSource),
                 static_cast<unsigned long long>(snapshot.projectSessionToken),
                 static_cast<unsigned long long>(snapshot.run.runGeneration), qUtf8Printable(mMode));
        mLogged = true;
    }
    snapshot.run.simulationMode = mMode;
    snapshot.run.simulationSource = QStringLiteral("auto");
}
