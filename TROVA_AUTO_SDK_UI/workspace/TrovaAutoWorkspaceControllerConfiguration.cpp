#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoWorkspacePaths.h"

#include <QFileInfo>

// The result output configuration a run is started with, and the
// workbench's configuration files. Reading and writing the files, the
// choosers and the network-dependency acknowledgements are not offered yet:
// the configuration keeps its defaults, and the invokables refuse (false or
// empty) and change nothing.

QVariantMap TrovaAutoWorkspaceController::resultOutputConfig() const
{
    const int accuracy = mEditorData.value(QStringLiteral("simulationAccuracy"), 10).toInt();
    return {
        {QStringLiteral("directory"), mResultOutputDirectory},
        {QStringLiteral("communicationStatusRefreshSeconds"), 3},
        {QStringLiteral("includeTrajectory"), mIncludeTrajectory},
        {QStringLiteral("includeEvents"), mIncludeEvents},
        {QStringLiteral("includeEvaluation"), mIncludeEvaluation},
        {QStringLiteral("includeSignals"), mIncludeSignals},
        {QStringLiteral("includeObstacles"), mIncludeObstacles},
        {QStringLiteral("autoExport"), mAutoFinalize},
        {QStringLiteral("enabled"), mResultOutputEnabled},
        {QStringLiteral("runtimeMonitoringEnabled"), mRuntimeMonitoringEnabled},
        {QStringLiteral("evaluationEnabled"), mEvaluationEnabled},
        {QStringLiteral("autoFinalize"), mAutoFinalize},
        {QStringLiteral("trajectoryFrequencyHz"), accuracy >= 1 && accuracy <= 1000 ? accuracy : 10},
        {QStringLiteral("evaluationProfilePath"), mEvaluationProfilePath},
        {QStringLiteral("evaluationDimensionWeights"), QVariantMap{{QStringLiteral("efficiency"), mEfficiencyWeight},
                                                                   {QStringLiteral("safety"), mSafetyWeight},
                                                                   {QStringLiteral("comfort"), mComfortWeight}}},
    };
}

void TrovaAutoWorkspaceController::resetResultOutputConfig()
{
    // Absolute even when the workspace folder was given relative.
    const QString directory = workspaceFilePath(QStringLiteral("SimuResult_AUTO"));
    mResultOutputDirectory = directory.isEmpty() ? QString() : QFileInfo(directory).absoluteFilePath();
    mIncludeTrajectory = true;
    mIncludeEvents = true;
    mIncludeEvaluation = true;
    mIncludeSignals = true;
    mIncludeObstacles = true;
    mResultOutputEnabled = true;
    mRuntimeMonitoringEnabled = true;
    mEvaluationEnabled = true;
    mAutoFinalize = true;
    mCommunicationStatusRefreshSeconds = 3;
    mEvaluationProfilePath.clear();
    mEfficiencyWeight = 30;
    mSafetyWeight = 40;
    mComfortWeight = 30;
    emit resultOutputConfigChanged();
}

void TrovaAutoWorkspaceController::loadSimulationConfig() { }
QString TrovaAutoWorkspaceController::chooseResultOutputDirectory()
{
    return {};
}

void TrovaAutoWorkspaceController::setResultOutputOption(const QString &, bool) { }
bool TrovaAutoWorkspaceController::saveEvaluationDimensionWeights(int, int, int)
{
    return false;
}

bool TrovaAutoWorkspaceController::saveResultOutputConfig()
{
    return false;
}

bool TrovaAutoWorkspaceController::saveSimulationVisualizationConfig(const QVariantMap &)
{
    return false;
}

void TrovaAutoWorkspaceController::restoreResultOutputConfig() { }
bool TrovaAutoWorkspaceController::saveSimulationConfiguration(const QVariantMap &, const QString &)
{
    return false;
}

QString TrovaAutoWorkspaceController::chooseEvaluationProfile()
{
    return {};
}

void TrovaAutoWorkspaceController::useDefaultEvaluationProfile() { }
void TrovaAutoWorkspaceController::acknowledgeNetworkDependencyWarnings(const QVariantMap &) { }
QVariantMap TrovaAutoWorkspaceController::kernelVisualizationOptions()
{
    return {};
}
