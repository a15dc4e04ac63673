#pragma once

#include "HostControlQuality.h"
#include "RunEvaluation.h"
#include "RunRecord.h"
#include "SimulationScene.h"

#include <QString>
#include <QVector>

// What a run's result directory is made of.
struct HostResultContent
{
    // The result output directory (absolute); the result goes two levels
    // below it: a folder per project, then one per run.
    QString outputDirectory;
    // The project file; its name and fingerprint go into the evaluation.
    QString projectPath;
    QString runId;
    QString sceneName;
    qint64 startUtcMs = 0;
    qint64 endUtcMs = 0;
    const TROVA_MODEL::RunRecord *record = nullptr;
    TROVA_MODEL::RunEvaluationInput input;
    TROVA_MODEL::RunEvaluation evaluation;
    // What the links to outside controllers add to the data quality.
    HostControlQuality controlQuality;
    // The scene's obstacles, with the name of the fragment scene of each.
    QVector<QPair<QString, TROVA_MODEL::SimulationObstacle>> obstacles;
};

// A run's result once evaluated and written: the directory, or empty with
// the error that stopped it.
struct HostResultWritten
{
    QString archivePath;
    QString error;
    TROVA_MODEL::RunEvaluation evaluation;
};

// Writes a run's result directory: the nine files under a staging name,
// each locked (flock) while written, renamed to the run's name once all
// are complete, so that nobody reads or deletes a half-written result. The
// staging folder itself is locked by its writer throughout; one whose
// writer died (killed mid-write) is removed at the next run's start and
// the next result.
namespace HostResultFiles {

// Removes the staging folders under the output directory's project
// folders that no live writer holds.
void removeAbandonedStaging(const QString &outputDirectory);

// The directory written, or empty with `error`.
QString write(const HostResultContent &content, QString *error);

// Evaluates the content's record and writes the directory, the record's
// files while the evaluation is worked out. Reads nothing but the content,
// so it may run on any thread.
HostResultWritten evaluateAndWrite(HostResultContent content);

} // namespace HostResultFiles
