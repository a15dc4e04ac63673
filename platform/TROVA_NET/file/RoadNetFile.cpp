/*
 * Each entry point hands the work to a RoadNetFileReader or RoadNetFileWriter made for that one
 * call, then logs the outcome and passes it back.
 */
#include "RoadNetFile.h"

#include "RoadNet.h"
#include "RoadNetFileReader.h"
#include "RoadNetFileWriter.h"
#include "RoadNetSchema.h"
#include "TROVA_NET.h"

#include <spdlog/spdlog.h>

namespace TROVA_NET {
namespace {

// Returns `succeeded` unchanged so that a caller can end with it; without a logger nothing is
// written.
bool report(bool succeeded, const QString &done, const QString &error)
{
    if (const auto log = spdlogger()) {
        if (succeeded)
            log->info(done.toStdString());
        else
            log->warn(error.toStdString());
    }
    return succeeded;
}

} // namespace

QString RoadNetFile::formatName()
{
    return RoadNetSchema::formatName();
}

bool RoadNetFile::load(const QString &path, RoadNet &net, QString *error)
{
    QString reason;
    // The reader writes its reason through the pointer without testing it, so it gets a local
    // string and `error` may be null.
    const bool loaded = RoadNetFileReader(path).read(net, &reason);
    if (error)
        *error = reason;
    return report(loaded, QStringLiteral("Road network loaded from %1: %2 links, %3 connectors")
                              .arg(net.filePath()).arg(net.linkCount()).arg(net.connectorCount()),
                  reason);
}

bool RoadNetFile::save(const RoadNet &net, const QString &path, QString *error, const ExtraWrite &extra)
{
    QString reason;
    const bool saved = RoadNetFileWriter(net, path, extra).write(&reason);
    if (error)
        *error = reason;
    return report(saved, QStringLiteral("Road network saved to %1").arg(path), reason);
}

} // namespace TROVA_NET
