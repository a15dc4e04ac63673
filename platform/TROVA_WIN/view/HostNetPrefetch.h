#pragma once

#include "RoadNet.h"

#include <QDateTime>
#include <QString>

#include <future>
#include <memory>

// A network file read ahead on a thread of its own: the project named on
// the command line is read while the workbench starts, which takes about
// as long, instead of after it. The file must be the same when the load
// comes (its size and time of change); else it is read again.
class HostNetPrefetch
{
public:
    HostNetPrefetch();
    ~HostNetPrefetch();

    // Starts reading the file (an absolute path).
    void start(const QString &path);
    // Whether the network read ahead is the file at the path as it is now:
    // then `net` and `error` are what reading it gave, and `loaded` whether
    // it was read. Either way the read ahead is over.
    bool take(const QString &path, TROVA_NET::RoadNet *net, QString *error, bool *loaded);

private:
    struct Read;

    QString mPath;
    qint64 mSize = -1;
    QDateTime mModified;
    std::future<std::shared_ptr<Read>> mRead;
};
