#pragma once

#include "RoadNetExtraWrite.h"
#include "TrovaNetGlobal.h"

#include <QCoreApplication>
#include <QString>

namespace TROVA_NET {

class RoadNet;

// `.trova` project files: single-file SQLite databases in the schema that
// README.md describes. Reading checks the schema version and every value;
// writing goes to a temporary file beside the target, in one transaction,
// and then replaces the target, so a file holds either the old network or
// the new one, never a part.
class TROVA_NET_EXPORT RoadNetFile
{
    Q_DECLARE_TR_FUNCTIONS(RoadNetFile)

public:
    // The value of the meta key "format".
    static QString formatName();

    // Replaces `net` by the network in the file, with its file path set to
    // the file's absolute path. On failure `net` stays as it was and `error`
    // says why. The file is opened read-only and never changed.
    static bool load(const QString &path, RoadNet &net, QString *error = nullptr);

    using ExtraWrite = RoadNetExtraWrite;

    // Writes `net` (which must pass RoadNet::check) to the file, replacing
    // any file there; `extra` writes its part after the network's rows. It
    // does not change the network's file path.
    static bool save(const RoadNet &net, const QString &path, QString *error = nullptr,
                     const ExtraWrite &extra = ExtraWrite());
};

} // namespace TROVA_NET
