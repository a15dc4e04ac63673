/*
 * Plays the host window in tests: its trovaAuto members and openFileByPath() journal each call and
 * answer from fields that a test sets beforehand. The view writes to the same journal, which
 * therefore shows the order of calls across both. The view can be taken out and restored, and its
 * current parent tells who holds it. Opening a file reports its outcome through properties and, on
 * success, through the full snapshot as well.
 */
#include "ScriptedHostWindow.h"

#include "ScriptedHostView.h"
#include "TrovaAutoHostProtocol.h"

#include <QGraphicsScene>
#include <QVBoxLayout>

using namespace TrovaAutoHostProtocol;

ScriptedHostWindow::ScriptedHostWindow(QWidget *parent)
    : QWidget(parent)
    , mLayout(new QVBoxLayout(this))
    , mView(new ScriptedHostView(&journal, this))
{
    mLayout->addWidget(mView);
    fullSnapshot.insert(QLatin1String(Snapshot::Valid), true);
    runtimeSnapshotForUi.insert(QLatin1String(Snapshot::Valid), true);
    resize(800, 600);
}

ScriptedHostWindow::~ScriptedHostWindow()
{
    if (journalAfterDeletion)
        *journalAfterDeletion = journal;
    // A view the workbench still holds is no longer the host's to delete,
    // but its journal goes with the host.
    if (mView && mView->parentWidget() != this)
        delete mView.data();
}

ScriptedHostView *ScriptedHostWindow::view() const
{
    return mView;
}

bool ScriptedHostWindow::holdsView() const
{
    return mView && mView->parentWidget() == this;
}

QStringList ScriptedHostWindow::journalOf(const QString &prefix) const
{
    QStringList entries;
    for (const QString &entry : journal) {
        if (entry.startsWith(prefix))
            entries << entry;
    }
    return entries;
}

QString ScriptedHostWindow::reason() const
{
    // Read at the moment of the call, so a journal entry shows the reason that was set when that
    // snapshot was taken.
    return property(HostProperty::SnapshotRefreshReason).toString();
}

QVariantMap ScriptedHostWindow::trovaAutoWorkspaceCommand(QString key, QVariantMap payload)
{
    journal << QStringLiteral("command:") + key;
    commands.append({key, payload});
    // A handler for the key goes before a fixed answer; with neither, the command reports plain
    // success.
    if (const auto handler = handlers.value(key))
        return handler(payload);
    return answers.value(key, QVariantMap{{QLatin1String(Answer::Success), true}});
}

QVariantMap ScriptedHostWindow::trovaAutoWorkspaceSnapshot()
{
    journal << QStringLiteral("snapshot:") + reason();
    return fullSnapshot;
}

QVariantMap ScriptedHostWindow::trovaAutoRuntimeSnapshotForUi()
{
    journal << QStringLiteral("runtimeSnapshotForUi:") + reason();
    return runtimeSnapshotForUi;
}

QVariantMap ScriptedHostWindow::trovaAutoRuntimeSnapshot()
{
    journal << QStringLiteral("runtimeSnapshot");
    return runtimeState;
}

QObject *ScriptedHostWindow::trovaAutoTakeGraphicsView()
{
    journal << QStringLiteral("take");
    if (failTake)
        return nullptr;
    if (offerBareView) {
        // Made once and kept, so repeated takes return the same plain view, which has none of the
        // trovaAuto members.
        if (!mBareView)
            mBareView = new QGraphicsView(new QGraphicsScene(this), this);
        return mBareView;
    }
    // Takes the view out of the layout only. The window stays its parent until the taker reparents
    // it, so holdsView() is still true right after this call.
    mLayout->removeWidget(mView);
    return mView;
}

bool ScriptedHostWindow::trovaAutoRestoreGraphicsView()
{
    journal << QStringLiteral("restore");
    if (failRestore || !mView)
        return false;
    if (mView->parentWidget() != this) {
        mView->setParent(this);
        mLayout->addWidget(mView);
    }
    // setParent() hides a widget, so a view that came back needs an explicit show().
    mView->show();
    return true;
}

bool ScriptedHostWindow::trovaAutoEvaluationPendingForClose()
{
    journal << QStringLiteral("evaluationPending");
    return evaluationPending;
}

void ScriptedHostWindow::openFileByPath(QString absolutePath)
{
    journal << QStringLiteral("open:") + absolutePath;
    const QString reported = openReportsFile.isEmpty() ? absolutePath : openReportsFile;
    // The three properties are written on each open, so none keeps a value from an earlier one:
    // success clears the error, failure clears the loaded file.
    setProperty(HostProperty::LastOpenSucceeded, openSucceeds);
    setProperty(HostProperty::LastLoadedNetFile, openSucceeds ? reported : QString());
    setProperty(HostProperty::LastOpenError, openSucceeds ? QString() : openError);
    // A failed open leaves the session token and the snapshot as they were.
    if (!openSucceeds)
        return;
    ++sessionToken;
    // The snapshot can be made to disagree with the property: with openReportsFile "b" and
    // snapshotReportsFile "c", opening "a" sets LastLoadedNetFile to "b" but ProjectPath to "c".
    const QString session = snapshotReportsFile.isEmpty() ? reported : snapshotReportsFile;
    fullSnapshot.insert(QLatin1String(Snapshot::ProjectPath), session);
    if (reportSourceNetPath)
        fullSnapshot.insert(QLatin1String(Snapshot::SourceNetPath), session);
    fullSnapshot.insert(QLatin1String(Snapshot::ProjectSessionToken), sessionToken);
}
