#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class ScriptedHostView;

// A host window for the workbench's tests. It answers every member of the
// host protocol from tables a test fills, journals every call in order, and
// fails each view and command operation on demand.
//
// Journal entries: "command:<key>", "snapshot:<reason>" (full),
// "runtimeSnapshotForUi:<reason>", "runtimeSnapshot", "take", "restore",
// "open:<path>", "evaluationPending", and the view's (ScriptedHostView.h).
class ScriptedHostWindow : public QWidget
{
    Q_OBJECT

public:
    using CommandHandler = std::function<QVariantMap(const QVariantMap &payload)>;

    explicit ScriptedHostWindow(QWidget *parent = nullptr);
    ~ScriptedHostWindow() override;

    // The answer to a command key; a key without one answers {success: true}.
    QHash<QString, QVariantMap> answers;
    // Handlers take precedence over answers, for answers that change state.
    QHash<QString, CommandHandler> handlers;
    // Every command received, in order, with its payload.
    QList<QPair<QString, QVariantMap>> commands;
    QStringList journal;
    // Receives the journal when the window is deleted.
    QStringList *journalAfterDeletion = nullptr;

    // The maps the snapshot members return.
    QVariantMap fullSnapshot;
    QVariantMap runtimeSnapshotForUi;
    QVariantMap runtimeState;

    // What openFileByPath reports; empty: the path it was given.
    QString openReportsFile;
    bool openSucceeds = true;
    // Why a failed open failed; reported only when openSucceeds is false.
    QString openError;
    // Each open starts a new session: projectSessionToken and the paths of
    // the full snapshot follow it, unless snapshotReportsFile names another
    // file. Without reportSourceNetPath only projectPath is set.
    QString snapshotReportsFile;
    bool reportSourceNetPath = true;
    quint64 sessionToken = 0;
    bool evaluationPending = false;

    // Failures on demand.
    bool failTake = false;
    bool failRestore = false;
    // Take hands out a view without the canvas members.
    bool offerBareView = false;

    ScriptedHostView *view() const;
    // True while the view is the host's own child.
    bool holdsView() const;
    // Journal entries that start with the prefix.
    QStringList journalOf(const QString &prefix) const;

    Q_INVOKABLE QVariantMap trovaAutoWorkspaceCommand(QString key, QVariantMap payload);
    Q_INVOKABLE QVariantMap trovaAutoWorkspaceSnapshot();
    Q_INVOKABLE QVariantMap trovaAutoRuntimeSnapshotForUi();
    Q_INVOKABLE QVariantMap trovaAutoRuntimeSnapshot();
    Q_INVOKABLE QObject *trovaAutoTakeGraphicsView();
    Q_INVOKABLE bool trovaAutoRestoreGraphicsView();
    Q_INVOKABLE bool trovaAutoEvaluationPendingForClose();
    Q_INVOKABLE void openFileByPath(QString absolutePath);

signals:
    void signalAutoOpenNetFileSelected();

private:
    QString reason() const;

    QVBoxLayout *mLayout = nullptr;
    QPointer<ScriptedHostView> mView;
    QPointer<QWidget> mBareView;
};
