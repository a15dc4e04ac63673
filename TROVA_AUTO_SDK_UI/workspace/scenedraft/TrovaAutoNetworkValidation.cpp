/*
 * Asks the host to check the network's dependencies and filters the answer by the warnings already
 * acknowledged. A request only sets a pending flag; scheduling turns it into one run on the event
 * loop, and the run clears it once its preconditions hold. The run first trims the stored
 * acknowledgements to what is still reported, then filters the overall list and each affected
 * scene with the same rule. The counts, level and message are worked out again from what is left,
 * and the signal goes out only if something is.
 */
#include "TrovaAutoNetworkValidation.h"

#include "TrovaAutoEditHostCalls.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspaceProject.h"

#include <QHash>
#include <QTimer>

namespace Validation = TrovaAutoHostProtocol::Validation;
using TrovaAutoProtocolKeys::key;

namespace {

const QString Title = QStringLiteral("路网依赖核验");
const QString Category = QStringLiteral("validation");

// The issues the user still has to see, and how many are errors.
struct KeptIssues
{
    // Holds errors and warnings together in the host's order; the warning count is derived, so an
    // issue of any severity other than error counts as a warning.
    QVariantList issues;
    int errors = 0;
    int warnings() const { return int(issues.size()) - errors; }
};

KeptIssues keep(const QVariantList &issues, const QSet<QString> &acknowledged)
{
    KeptIssues kept;
    for (const QVariant &value : issues) {
        const QVariantMap issue = value.toMap();
        if (!TrovaAutoNetworkValidation::keepIssue(acknowledged, issue))
            continue;
        kept.issues << issue;
        kept.errors += TrovaAutoNetworkValidation::isError(issue) ? 1 : 0;
    }
    return kept;
}

// An affected scene with only its kept issues, each with the number of kept
// issues of its category in the scene; empty when none is kept.
QVariantMap keptScene(QVariantMap scene, const QSet<QString> &acknowledged)
{
    // The scene was passed by value, so the changes below touch only this copy and not the host's
    // answer.
    KeptIssues kept = keep(scene.value(key(Validation::Issues)).toList(), acknowledged);
    if (kept.issues.isEmpty())
        return {};
    // The totals must be complete before any issue is stamped. Kept categories A, A, B give the
    // counts 2, 2 and 1.
    QHash<QString, int> perCategory;
    for (const QVariant &issue : qAsConst(kept.issues))
        ++perCategory[issue.toMap().value(key(Validation::Category)).toString()];
    for (QVariant &value : kept.issues) {
        QVariantMap issue = value.toMap();
        issue.insert(key(Validation::CategoryCount), perCategory.value(issue.value(key(Validation::Category)).toString()));
        // The map is a copy of the list's element, so it has to be written back.
        value = issue;
    }
    // The list and its three counts are replaced together, so a scene never shows the host's
    // totals beside a shorter list.
    scene.insert(key(Validation::Issues), kept.issues);
    scene.insert(key(Validation::IssueCount), kept.issues.size());
    scene.insert(key(Validation::ErrorCount), kept.errors);
    scene.insert(key(Validation::WarningCount), kept.warnings());
    return scene;
}

} // namespace

TrovaAutoNetworkValidation::TrovaAutoNetworkValidation(TrovaAutoWorkspaceContext &context,
                                                       TrovaAutoWorkspaceMessages &messages,
                                                       TrovaAutoWorkspaceConfiguration &configuration,
                                                       const TrovaAutoWorkspaceProject &project)
    : mContext(context)
    , mMessages(messages)
    , mConfiguration(configuration)
    , mProject(project)
{
}

QString TrovaAutoNetworkValidation::issueKey(const QVariantMap &issue)
{
    // Without a stable key, source "lane" and field path "width" give "lane|width". These strings
    // are stored as acknowledgements, so a changed format would no longer match the stored ones.
    const QString stable = issue.value(key(Validation::IssueKey)).toString();
    if (!stable.isEmpty())
        return stable;
    return issue.value(key(Validation::Source)).toString() + QLatin1Char('|')
           + issue.value(key(Validation::FieldPath)).toString();
}

bool TrovaAutoNetworkValidation::isError(const QVariantMap &issue)
{
    return issue.value(key(Validation::Severity)).toString()
           == QLatin1String(TrovaAutoHostProtocol::ValidationSeverity::Error);
}

bool TrovaAutoNetworkValidation::keepIssue(const QSet<QString> &acknowledged, const QVariantMap &issue)
{
    // An error stays even when its key is in the acknowledged set.
    return isError(issue) || !acknowledged.contains(issueKey(issue));
}

void TrovaAutoNetworkValidation::acknowledgeNetworkDependencyWarnings(const QVariantMap &summary)
{
    // Starts from the stored set, so earlier acknowledgements are kept. Errors in the summary are
    // passed over.
    QSet<QString> keys = mConfiguration.acknowledgedNetworkDependencyWarnings();
    const int before = keys.size();
    for (const QVariant &value : summary.value(key(Validation::Issues)).toList()) {
        const QVariantMap issue = value.toMap();
        const QString issueKey = TrovaAutoNetworkValidation::issueKey(issue);
        if (issue.value(key(Validation::Severity)).toString()
                == QLatin1String(TrovaAutoHostProtocol::ValidationSeverity::Warning)
            && !issueKey.isEmpty())
            keys.insert(issueKey);
    }
    // The set only grows here, so an equal size means nothing new. With 10 stored and 3 warnings
    // of which 1 is known, the size becomes 12, and 2 are logged.
    if (keys.size() == before)
        return;
    mConfiguration.storeAcknowledgedNetworkDependencyWarnings(keys);
    qInfo("TROVA DUDA network dependency warnings acknowledged: %d", keys.size() - before);
}

void TrovaAutoNetworkValidation::scheduleValidation()
{
    // Returns when a run is already queued or no check is due, so repeated calls queue a single
    // timer.
    if (mScheduled || !mPending)
        return;
    mScheduled = true;
    // Passing this as the context drops the call if the object is destroyed first. The flag is
    // reset before the check runs, so that a new run can be scheduled from within it.
    QTimer::singleShot(0, this, [this] {
        mScheduled = false;
        validateNetworkDependencies();
    });
}

void TrovaAutoNetworkValidation::clear()
{
    // A timer already queued still fires, but then finds nothing pending and returns.
    mPending = false;
    mScheduled = false;
}

// A check that cannot run now stays due for the next schedule.
void TrovaAutoNetworkValidation::validateNetworkDependencies()
{
    // Leaving here keeps mPending set. The service test also guards the dereference below.
    if (!mPending || mProject.activePlatform() != QLatin1String("AutoActive") || !mContext.projectOpen()
        || !mContext.service() || !mProject.snapshotApplied())
        return;
    // Cleared before the host call, so a request arriving meanwhile is not lost. A check the host
    // fails is not repeated until it is requested again.
    mPending = false;
    const TrovaAutoEditAnswer checked = TrovaAutoEditHostCalls::validateNetworkDependencies(*mContext.service());
    // On failure the stored acknowledgements stay as they are and no signal is emitted.
    if (!checked.answer.success) {
        const QString text = checked.answer.message.trimmed().isEmpty() ? QStringLiteral("DUDA 路网依赖核验未能执行。")
                                                                        : checked.answer.message;
        mMessages.appendOperationLog(Title, Category, QStringLiteral("未执行"), text, QStringLiteral("warning"));
        qWarning("TROVA DUDA network dependency validation unavailable: %s", qUtf8Printable(text));
        return;
    }

    // Acknowledgements of warnings no longer reported are forgotten.
    const QVariantList issues = checked.data.value(key(Validation::Issues)).toList();
    QSet<QString> reportedWarnings;
    for (const QVariant &issue : issues) {
        if (!isError(issue.toMap()))
            reportedWarnings.insert(issueKey(issue.toMap()));
    }
    const QSet<QString> stored = mConfiguration.acknowledgedNetworkDependencyWarnings();
    // intersect changes its own set, hence the copy. Stored a, b, c with reported b, c, d leaves b
    // and c.
    const QSet<QString> acknowledged = QSet<QString>(stored).intersect(reportedWarnings);
    // The intersection is a subset of the stored set, so a smaller size is enough to show that
    // something was dropped.
    if (acknowledged.size() < stored.size())
        mConfiguration.storeAcknowledgedNetworkDependencyWarnings(acknowledged);

    const KeptIssues kept = keep(issues, acknowledged);
    QVariantList affected;
    // A scene whose issues were all acknowledged comes back empty and drops out of the list and
    // its count.
    for (const QVariant &scene : checked.data.value(key(Validation::AffectedScenes)).toList()) {
        const QVariantMap keptOne = keptScene(scene.toMap(), acknowledged);
        if (!keptOne.isEmpty())
            affected << keptOne;
    }
    const int errors = kept.errors;
    const int warnings = kept.warnings();
    // Starts from the host's data, so fields not replaced below are passed on unchanged.
    QVariantMap summary = checked.data;
    summary.insert(key(Validation::Issues), kept.issues);
    summary.insert(key(Validation::ErrorCount), errors);
    summary.insert(key(Validation::WarningCount), warnings);
    summary.insert(key(Validation::AffectedScenes), affected);
    summary.insert(key(Validation::AffectedSceneCount), affected.size());
    // Warnings alone do not make the network invalid: 0 errors and 2 warnings give valid true with
    // level "warning".
    summary.insert(QStringLiteral("valid"), errors == 0);
    summary.insert(QStringLiteral("available"), true);
    const QString level = errors > 0 ? QStringLiteral("error")
                          : warnings > 0 ? QStringLiteral("warning")
                                         : QStringLiteral("info");
    summary.insert(QStringLiteral("level"), level);
    const QString message =
        errors > 0     ? QStringLiteral("路网依赖核验发现 %1 项错误、%2 项警告。").arg(errors).arg(warnings)
        : warnings > 0 ? QStringLiteral("路网依赖核验发现 %1 项警告。").arg(warnings)
                       : QStringLiteral("路网依赖核验通过，已忽略确认过的警告。");
    summary.insert(key(Validation::Message), message);

    // With nothing kept, listeners receive no signal and the operation log gets no entry.
    if (kept.issues.isEmpty()) {
        qInfo("TROVA DUDA network dependency validation passed");
        return;
    }
    mMessages.appendOperationLog(Title, Category, QStringLiteral("发现问题"), message, level);
    emit networkDependencyValidationFinished(summary);
}
