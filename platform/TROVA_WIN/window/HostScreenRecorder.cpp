/*
 * Saves pictures of a widget at a timer's pace. start checks the folder, takes the first frame at
 * once and starts the timer, whose ticks call grabFrame until stop or until the widget is gone.
 * The running timer is itself the mark that a recording goes on.
 */
#include "HostScreenRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int kFrameIntervalMs = 200;

} // namespace

HostScreenRecorder::HostScreenRecorder()
{
    mTimer.setInterval(kFrameIntervalMs);
    connect(&mTimer, &QTimer::timeout, this, &HostScreenRecorder::grabFrame);
}

QString HostScreenRecorder::start(QWidget *widget, const QString &folder)
{
    if (!widget || folder.isEmpty() || mTimer.isActive() || !QDir().mkpath(folder))
        return {};
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable())
        return {};
    mWidget = widget;
    // Kept as an absolute path, so a later change of the working directory does not move the
    // frames.
    mFolder = info.absoluteFilePath();
    mFrames = 0;
    grabFrame();
    mTimer.start();
    return mFolder;
}

QString HostScreenRecorder::stop()
{
    if (!mTimer.isActive())
        return {};
    mTimer.stop();
    return mFolder;
}

void HostScreenRecorder::grabFrame()
{
    // The guarded pointer turns null when the widget is destroyed, which ends the recording from
    // within.
    if (!mWidget) {
        mTimer.stop();
        return;
    }
    // Padded to five digits: after 12 saved frames the next is frame-00013.png. The count rises
    // only on a successful save, so a failed number is tried again and leaves no gap.
    const QString name = QStringLiteral("frame-%1.png").arg(mFrames + 1, 5, 10, QLatin1Char('0'));
    if (mWidget->grab().save(QDir(mFolder).filePath(name)))
        ++mFrames;
}
