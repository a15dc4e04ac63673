/*
 * Runs work on a second thread under a local event loop; the quit is queued so that work finishing
 * before exec() still ends the loop.
 */
#include "HostAside.h"

#include <QEventLoop>

#include <thread>

void HostAside::run(const std::function<void()> &work)
{
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}
