#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QObject>
#include <QStringList>

#include <optional>

class TrovaAutoWorkspaceContext;

// The host's undo history as a command answer or a full snapshot brings it.
struct TrovaAutoHistoryState
{
    bool canUndo = false;
    bool canRedo = false;
    QString undoLabel = QStringLiteral("撤销");
    QString redoLabel = QStringLiteral("重做");
    // The network differs from its file.
    bool dirty = false;
    // The scenes whose content differs from the file, sorted.
    QStringList dirtySceneKeys;
    // The host's other keys, carried along: a history differs also in them.
    QVariantMap otherKeys;

    // Missing labels keep the defaults.
    static TrovaAutoHistoryState fromMap(const QVariantMap &history);
    bool operator==(const TrovaAutoHistoryState &other) const;
};

// The undo history as the workbench sees it, and what it says of the
// project: dirty while the history says so or a change without history
// marked it.
class TrovaAutoSceneHistory : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoSceneHistory(TrovaAutoWorkspaceContext &context);

    bool undoAvailable() const { return state().canUndo; }
    bool redoAvailable() const { return state().canRedo; }
    QString undoLabel() const { return state().undoLabel; }
    QString redoLabel() const { return state().redoLabel; }
    bool sceneDirty(const QString &sceneKey) const;

    void apply(const QVariantMap &history);
    // The history of the answer; false when it brings none.
    bool takeAnswered(const TrovaAutoHostAnswer &answer);
    // The history of a successful command's answer; without one the project
    // is marked dirty.
    void takeFromAnswer(const TrovaAutoHostAnswer &answer);
    // At shutdown: forgotten without signals.
    void clear() { mState.reset(); }

signals:
    void historyChanged();

private:
    TrovaAutoHistoryState state() const { return mState.value_or(TrovaAutoHistoryState()); }

    TrovaAutoWorkspaceContext &mContext;
    // None before the first history of a project.
    std::optional<TrovaAutoHistoryState> mState;
};
