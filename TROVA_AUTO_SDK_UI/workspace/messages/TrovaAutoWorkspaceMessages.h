#pragma once

#include "TrovaAutoWorkspaceListModel.h"

#include <QObject>
#include <QString>
#include <QVector>

// The levels and categories the areas report with.
namespace TrovaAutoMessageWords {
inline const QString Info = QStringLiteral("info");
inline const QString Warning = QStringLiteral("warning");
inline const QString Error = QStringLiteral("error");
inline const QString Edit = QStringLiteral("edit");
} // namespace TrovaAutoMessageWords

// What the workspace tells the user: the last user message (announced every
// time, also when unchanged), the operation log of the last 20 operations
// and the event log of the last 80 events. Every area reports through it.
class TrovaAutoWorkspaceMessages : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoWorkspaceMessages(QObject *parent = nullptr);

    QString lastUserMessage() const { return mLastUserMessage; }
    QString lastUserMessageLevel() const { return mLastUserMessageLevel; }
    void setUserMessage(const QString &message, const QString &level);

    QAbstractListModel *operationLogModel() { return &mOperationLogModel; }
    int operationLogTextRevision() const { return mOperationLogTextRevision; }
    // A row of the operation log; simulation and replay rows and errors also
    // go to the event log.
    void appendOperationLog(const QString &title, const QString &category, const QString &result, const QString &detail,
                            const QString &level);
    // The rows, or with the filter "warning" those of a warning, danger or
    // error level.
    int operationLogCount(const QString &filter) const;
    // The rows as HTML lines for the operation log panel.
    QString operationLogText(const QString &filter, bool lightTheme) const;

    QAbstractListModel *eventLogModel() { return &mEventLogModel; }
    // A row of the event log, newest first.
    void appendEventLog(const QString &title, const QString &category, const QString &result, const QString &detail,
                        const QString &level);
    void resetEventLog();

    // At shutdown: both logs emptied without signals.
    void clear();

signals:
    void userMessageChanged();
    void operationLogTextChanged();

private:
    QString mLastUserMessage;
    QString mLastUserMessageLevel = QStringLiteral("info");
    TrovaAutoWorkspaceListModel mOperationLogModel{this};
    QVector<TrovaAutoWorkspaceListItem> mOperationLogRows;
    int mOperationCounter = 0;
    int mOperationLogTextRevision = 0;
    TrovaAutoWorkspaceListModel mEventLogModel{this};
    QVector<TrovaAutoWorkspaceListItem> mEventLogRows;
    int mEventLogCounter = 0;
};
