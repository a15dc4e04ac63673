#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;

// How far the host has read a trajectory file while a preview or import
// waits for it, asked at short intervals (the window keeps turning while
// the host reads), and the user's stop. `progress` holds `reading`,
// `bytesRead` and `bytesTotal`.
class TrovaAutoTrajectoryRead : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoTrajectoryRead(TrovaAutoWorkspaceContext &context);

    QVariantMap progress() const { return mProgress; }
    // Around one preview or import command.
    void begin();
    void end();
    // Asks the host to stop the read; false when none is under way.
    bool cancel();

signals:
    void progressChanged();

private:
    void poll();
    void setProgress(const QVariantMap &progress);

    TrovaAutoWorkspaceContext &mContext;
    QTimer mPoll;
    QVariantMap mProgress;
};
