#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Grabs a widget into numbered images (frame-00001.png …) in a folder, five
// a second, until stopped.
class HostScreenRecorder : public QObject
{
public:
    HostScreenRecorder();

    // The folder, made when missing; empty when it cannot be written or a
    // recording goes on already.
    QString start(QWidget *widget, const QString &folder);
    // The folder of the recording that ended; empty when none went on.
    QString stop();
    int frameCount() const { return mFrames; }

private:
    void grabFrame();

    QTimer mTimer;
    QPointer<QWidget> mWidget;
    QString mFolder;
    int mFrames = 0;
};
