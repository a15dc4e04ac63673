/*
 * Reads a network file on a thread of its own between start() and take(), and hands the result out
 * once if the file's size and time of change still match.
 */
#include "HostNetPrefetch.h"

#include "RoadNetFile.h"

#include <QFileInfo>

struct HostNetPrefetch::Read
{
    TROVA_NET::RoadNet net;
    QString error;
    bool loaded = false;
};

HostNetPrefetch::HostNetPrefetch() = default;

// A read still going is waited for: it reads nothing of this object.
HostNetPrefetch::~HostNetPrefetch() = default;

void HostNetPrefetch::start(const QString &path)
{
    // Noted before the read begins, so that a change made to the file during the read shows in
    // take().
    const QFileInfo file(path);
    mPath = path;
    mSize = file.size();
    mModified = file.lastModified();
    mRead = std::async(std::launch::async, [path] {
        auto read = std::make_shared<Read>();
        read->loaded = TROVA_NET::RoadNetFile::load(path, read->net, &read->error);
        return read;
    });
}

bool HostNetPrefetch::take(const QString &path, TROVA_NET::RoadNet *net, QString *error, bool *loaded)
{
    if (!mRead.valid())
        return false;
    // Waits for a read still going and empties the future: a second take() finds nothing.
    const std::shared_ptr<Read> read = mRead.get();
    const QFileInfo file(path);
    if (path != mPath || file.size() != mSize || file.lastModified() != mModified)
        return false;
    *net = std::move(read->net);
    *error = read->error;
    *loaded = read->loaded;
    return true;
}
