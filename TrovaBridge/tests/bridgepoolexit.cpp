// Pushes slow execution tasks, and a failing one, to the bridge thread pool
// and returns from main at once: the pool must finish every queued task on
// the way out, while the process exits, printing one line per task.

#include "TrovaBridgeThreadPool.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

int main(int argc, char **argv)
{
    // As in the simulator, Qt is set up before the pool's threads start.
    QCoreApplication app(argc, argv);
    const int tasks = argc > 1 ? std::atoi(argv[1]) : 20;
    TrovaBridgeThreadPool &pool = TrovaBridgeThreadPool::Instance();
    pool.pushToWriteExecution([] { throw std::runtime_error("failing task"); });
    pool.pushToReadExecution(std::function<void()>());
    for (int i = 0; i < tasks; ++i) {
        auto task = [] {
            QThread::msleep(5);
            static const char line[] = "task done\n";
            ssize_t written = write(STDOUT_FILENO, line, sizeof(line) - 1);
            (void)written;
        };
        if (i % 2)
            pool.pushToWriteExecution(task);
        else
            pool.pushToReadExecution(task);
    }
    return 0;
}
