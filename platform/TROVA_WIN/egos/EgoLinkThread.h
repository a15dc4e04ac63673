#pragma once

#include "SimulationFrame.h"
#include "TROVA_WIN.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

// The thread the links to the controllers of vehicles under test live on,
// apart from the window's: a stall of the window neither delays a frame nor
// the reading of an answer, so no stall of the host is booked against a
// controller. The window's thread hands work over and waits for it; the
// run's thread hands its frames over without waiting.
class TROVA_WIN_EXPORT EgoLinkThread : public QObject
{
    Q_OBJECT

public:
    EgoLinkThread();
    ~EgoLinkThread() override;

    // Runs `work` on the links' thread and returns once it ran. Never from
    // that thread.
    void call(const std::function<void()> &work);
    // From any thread: each link hears of the frame on its own thread.
    void post(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame);

signals:
    // On the links' thread; connect directly.
    void framePublished(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame);

private:
    QThread mThread;
};
