#pragma once

#include "RoadNet.h"

#include <QDateTime>
#include <QString>

#include <future>
#include <memory>

namespace RoadNetworkTiles { struct Layout; }

// A network file read ahead on a thread of its own, and laid out for the
// view as the host draws it alone: the project named on the command line
// is read while the workbench starts, which takes about as long, instead
// of after it. The file must be the same when the load comes (its size and
// time of change); else it is read again.
class HostNetPrefetch
{
public:
    HostNetPrefetch();
    ~HostNetPrefetch();

    // Starts reading the file (an absolute path).
    void start(const QString &path);
    // Whether the network read ahead is the file at the path as it is now:
    // then `net` and `error` are what reading it gave, `loaded` whether it
    // was read and `layout` its plain layout (RoadNetworkTiles::plainLayout).
    // Either way the read ahead is over.
    bool take(const QString &path, TROVA_NET::RoadNet *net, QString *error, bool *loaded,
              RoadNetworkTiles::Layout *layout);

private:
    struct Read;

    QString mPath;
    qint64 mSize = -1;
    QDateTime mModified;
    std::future<std::shared_ptr<Read>> mRead;
};
