/*
 * Saves a network by building a complete SQLite database in a temporary file beside the target and
 * renaming it over the target at the end. Until that rename the old file is untouched, so a failed
 * save leaves it as it was. write() runs the steps in order: check the network and the target,
 * clear leftovers, fill the database in one transaction, copy owner and mode, rename, sync the
 * folder. The row writers share the open database and stop at the first failure, passing its
 * reason up to write(), which adds the path to the message.
 */
#include "RoadNetFileWriter.h"

#include "JsonText.h"
#include "RegularFile.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSchema.h"
#include "RoadSignalLamp.h"
#include "SqlInsert.h"
#include "SqliteConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TROVA_NET {
namespace {


// The columns that follow the id in the link and connector tables.
QVariantList sectionValues(const RoadSection &section)
{
    // The order must match name, speed_limit_kmh, min_speed_kmh, other_attrs in both INSERT
    // statements that use this list, because values are bound by position.
    return {section.name(), section.speedLimit(), section.minSpeed(), jsonText(section.otherAttrs())};
}

// Like QSaveFile, a symbolic link stays and the file it points to is replaced.
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    // The limit ends a cycle of links. If a link is still left after 128 steps, the path is used
    // as it was given, made absolute.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(path).absoluteFilePath() : info.absoluteFilePath();
}

// A save writes ".<name>.saving-XXXXXX" beside the target (and SQLite its
// "-journal" beside that) and holds a lock on it until the rename.
QString temporaryPrefix(const QString &targetName)
{
    // For the target "net.db" this gives ".net.db.saving-". Creating the temporary and finding
    // leftovers both use it, so the two cannot drift apart.
    return QStringLiteral(".%1.saving-").arg(targetName);
}

bool isRegularFile(const QString &path)
{
    // lstat() does not follow a symbolic link, so a link with a matching name does not count as a
    // regular file.
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// Whether no save holds the temporary at `path` any more.
bool isAbandoned(const QString &path)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting on a
    // named pipe.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A file that cannot be opened counts as in use and is kept.
    if (fd < 0)
        return false;
    // A running save holds an exclusive lock through its own descriptor, so this attempt fails at
    // once, even within the same process. Getting the lock means that nobody holds it; closing the
    // descriptor gives it up again.
    const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return abandoned;
}

// Removes what saves to the same target left behind when they were cut
// short (the program killed, the machine down): their temporaries and
// journals. A save still under way keeps its lock, and its files.
void removeStaleTemporaries(const QFileInfo &target)
{
    const QDir folder = target.dir();
    const QString prefix = temporaryPrefix(target.fileName());
    // Matches what follows the prefix: "a1B2c3" is a temporary, and "a1B2c3-journal" is its
    // journal, with "a1B2c3" as the first capture. Other names with the same prefix are left
    // alone.
    static const QRegularExpression leftover(QStringLiteral("^([A-Za-z0-9]+)(-journal)?$"));
    // The names start with a dot, so QDir::Hidden is needed to see them. The list is taken before
    // the loop, so removing files does not disturb it.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        const QRegularExpressionMatch match = leftover.match(name.mid(prefix.size()));
        const QString path = folder.filePath(name);
        if (!match.hasMatch() || !isRegularFile(path))
            continue;
        const QString database = folder.filePath(prefix + match.captured(1));
        const bool isJournal = match.capturedLength(2) > 0;
        // A journal goes with its database, or alone once that is gone.
        if (isJournal ? !QFileInfo::exists(database) : isAbandoned(path)) {
            QFile::remove(path);
            if (!isJournal)
                QFile::remove(path + QStringLiteral("-journal"));
        }
    }
}

// The replaced file's permission bits and, where the system allows it, its
// owner and group; a new file gets 0644.
void takeOwnerAndMode(int fd, const QString &target)
{
    struct stat status = {};
    // Without a file to copy from, the target counts as new.
    if (::stat(QFile::encodeName(target).constData(), &status) != 0) {
        ::fchmod(fd, 0644);
        return;
    }
    // Changing the owner clears set-id bits, so it goes first. A user who may
    // not give the file away may still keep its group; else it stays theirs.
    const bool ownerKept = ::fchown(fd, status.st_uid, status.st_gid) == 0
        || ::fchown(fd, uid_t(-1), status.st_gid) == 0;
    // The save goes on even if neither change of owner was allowed.
    Q_UNUSED(ownerKept)
    ::fchmod(fd, status.st_mode & 07777);
}

// Syncing the folder makes the rename itself last through a power failure. Errors are ignored,
// because the target has already been replaced by then.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The network is kept by reference and must outlive the writer. Links are resolved once here, so
// the checks, the temporary's folder, the rename and the error message all use the same path.
RoadNetFileWriter::RoadNetFileWriter(const RoadNet &net, const QString &path, RoadNetExtraWrite extra)
    : mNet(net)
    , mPath(finalTarget(path))
    , mExtra(std::move(extra))
{
}

bool RoadNetFileWriter::write(QString *error)
{
    QString reason;
    const QFileInfo target(mPath);
    // Checked before anything on disk is touched, leftovers included.
    if (!mNet.check(&reason))
        return fail(error, reason);
    if (target.isDir())
        return fail(error, tr("it is a folder."));
    // Replacing a device, a named pipe or a socket would destroy what it
    // stands for; nothing is written then.
    const QString kind = RegularFile::otherKind(mPath);
    if (!kind.isEmpty())
        return fail(error, tr("it is %1, not a regular file.").arg(kind));
    if (!target.dir().exists())
        return fail(error, tr("the folder does not exist."));
    // Runs before this save creates its own temporary, which would look abandoned until it is
    // locked.
    removeStaleTemporaries(target);
    // The temporary lies in the target's folder because rename() cannot move a file to another
    // file system.
    QTemporaryFile temporary(target.dir().filePath(temporaryPrefix(target.fileName()) + QStringLiteral("XXXXXX")));
    // Cleared so that a value found after a failed open comes from that open; if it is still 0,
    // Qt's own text is used.
    errno = 0;
    if (!temporary.open())
        return fail(error, errno ? RegularFile::systemError(errno) : temporary.errorString());
    // Held until the temporary is renamed: it is in use, not left behind.
    ::flock(temporary.handle(), LOCK_EX | LOCK_NB);
    // The database is opened by name through a separate connection, while the temporary's
    // descriptor stays open to hold the lock and to set the owner and mode.
    if (!writeDatabase(temporary.fileName(), &reason))
        return fail(error, reason);
    // Must come before the rename: it reads the old target's owner and mode, and QTemporaryFile
    // creates its file readable by its owner alone.
    takeOwnerAndMode(temporary.handle(), mPath);
    if (!replaceTarget(temporary.fileName(), &reason))
        return fail(error, reason);
    // After the rename the temporary name no longer belongs to this save, so the destructor must
    // not delete it. On the earlier returns it does remove the temporary.
    temporary.setAutoRemove(false);
    syncFolder(target.absolutePath());
    return true;
}

bool RoadNetFileWriter::writeDatabase(const QString &databasePath, QString *reason) const
{
    SqliteConnection connection(databasePath, SqliteConnection::Mode::ReadWrite);
    if (!connection.open(reason))
        return false;
    // Declared after the connection, so this handle is destroyed before it.
    QSqlDatabase database = connection.database();
    if (!database.transaction()) {
        *reason = SqliteConnection::reasonOf(database.lastError());
        return false;
    }
    // The extra writer is optional and runs in the same transaction, after the network's rows. The
    // commit is reached when both have succeeded.
    if (writeRows(database, reason) && (!mExtra || mExtra(database, reason)) && database.commit())
        return true;
    // A failed commit sets no reason, so it is taken from the database, and before the rollback
    // can replace the last error. This relies on the reason being empty on entry.
    if (reason->isEmpty())
        *reason = SqliteConnection::reasonOf(database.lastError());
    database.rollback();
    return false;
}

bool RoadNetFileWriter::writeRows(QSqlDatabase database, QString *reason) const
{
    // The schema comes first because the inserts below need its tables.
    if (!RoadNetSchema::upgrade(database, 0, reason))
        return false;
    SqlInsert meta(database, "INSERT INTO meta (key, value) VALUES (?, ?)");
    if (!meta.run({QStringLiteral("format"), RoadNetSchema::formatName()}, reason))
        return false;

    SqlInsert network(database, "INSERT INTO network (id, name, source_type, center_x, center_y, background_url,"
                                " other_attrs) VALUES (1, ?, ?, ?, ?, ?, ?)");
    if (!network.run({mNet.name(), mNet.sourceType(), mNet.centerPoint().x(), mNet.centerPoint().y(),
                      mNet.backgroundUrl(), jsonText(mNet.otherAttrs())},
                     reason))
        return false;

    SqlInsert link(database, "INSERT INTO link (id, name, speed_limit_kmh, min_speed_kmh, other_attrs, link_type)"
                             " VALUES (?, ?, ?, ?, ?, ?)");
    SqlInsert point(database, "INSERT INTO link_point (link_id, seq, x, y) VALUES (?, ?, ?, ?)");
    SqlInsert height(database, "INSERT INTO link_point_height (link_id, seq, z) VALUES (?, ?, ?)");
    SqlInsert lane(database, "INSERT INTO lane (id, link_id, number, width, action_type, emergency)"
                             " VALUES (?, ?, ?, ?, ?, ?)");
    // Rows are written before those that refer to them: a link before its points and lanes, all
    // links before the connectors, and lanes and lane connectors before the lamps.
    for (const RoadLink *l : mNet.links()) {
        if (!link.run(QVariantList{l->id()} + sectionValues(*l) + QVariantList{l->linkType()}, reason))
            return false;
        const QVector<QPointF> centerLine = l->centerLine();
        for (int seq = 0; seq < centerLine.size(); ++seq) {
            if (!point.run({l->id(), seq, centerLine[seq].x(), centerLine[seq].y()}, reason))
                return false;
        }
        // A flat link gets no height rows at all, so their absence marks it as flat.
        const QVector<qreal> heights = l->isFlat() ? QVector<qreal>() : l->heights();
        for (int seq = 0; seq < heights.size(); ++seq) {
            if (!height.run({l->id(), seq, heights[seq]}, reason))
                return false;
        }
        for (const RoadLane *n : l->lanes()) {
            if (!lane.run({n->id(), l->id(), n->number(), n->width(), n->actionType(), int(n->isEmergencyLane())},
                          reason))
                return false;
        }
    }

    SqlInsert connector(database, "INSERT INTO connector (id, name, speed_limit_kmh, min_speed_kmh, other_attrs,"
                                  " from_link_id, to_link_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert laneConnector(database, "INSERT INTO lane_connector (id, connector_id, from_lane_id, to_lane_id)"
                                      " VALUES (?, ?, ?, ?)");
    SqlInsert laneConnectorPoint(database, "INSERT INTO lane_connector_point (lane_connector_id, line, seq, x, y, z)"
                                           " VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadConnector *c : mNet.connectors()) {
        // Both end links are dereferenced here, as both lanes are below, so neither may be null.
        if (!connector.run(QVariantList{c->id()} + sectionValues(*c)
                               + QVariantList{c->fromLink()->id(), c->toLink()->id()},
                           reason))
            return false;
        for (const RoadLaneConnector *lc : c->laneConnectors()) {
            if (!laneConnector.run({lc->id(), c->id(), lc->fromLane()->id(), lc->toLane()->id()}, reason))
                return false;
            const RoadLaneConnectorShape shape = lc->shape();
            // The three lines share one table; the line column tells them apart, and seq starts at
            // 0 again for each.
            for (const auto &[name, line] : {std::pair{"center", shape.center}, std::pair{"left", shape.left},
                                             std::pair{"right", shape.right}}) {
                for (int seq = 0; seq < line.size(); ++seq) {
                    const QVector3D &p = line[seq];
                    if (!laneConnectorPoint.run({lc->id(), QString::fromLatin1(name), seq, p.x(), p.y(), p.z()},
                                                reason))
                        return false;
                }
            }
        }
    }

    SqlInsert lamp(database, "INSERT INTO signal_lamp (id, name, lane_id, lane_connector_id, distance)"
                             " VALUES (?, ?, ?, ?, ?)");
    for (const RoadSignalLamp *s : mNet.signalLamps()) {
        // A missing lane or lane connector is passed to idOrNull as 0, the id that stands for
        // none.
        if (!lamp.run({s->id(), s->name(), idOrNull(s->lane() ? s->lane()->id() : 0),
                       idOrNull(s->laneConnector() ? s->laneConnector()->id() : 0), s->distance()},
                      reason))
            return false;
    }
    // The chain stops at the first writer that fails, and its false makes writeDatabase roll
    // everything back. Keep the scene library ahead of the scene routes, whose rows carry scene
    // ids.
    return writeLaneDetails(database, reason) && writeTraffic(database, reason) && writeSceneLibrary(database, reason)
           && writeRunSettings(database, reason) && writeFacilities(database, reason) && writeControl(database, reason)
           && writePedestrians(database, reason) && writeExternalEgos(database, reason)
           && writeSceneControl(database, reason)
           && writeTollParking(database, reason) && writeSceneTrajectories(database, reason)
           && writeScenePedestrianRoutes(database, reason)
           && writeJunctionAreas(database, reason);
}

bool RoadNetFileWriter::replaceTarget(const QString &finishedPath, QString *reason) const
{
    // rename() replaces the target in one step, unlike QFile::rename.
    if (std::rename(QFile::encodeName(finishedPath).constData(), QFile::encodeName(mPath).constData()) == 0)
        return true;
    *reason = RegularFile::systemError(errno);
    // The old target is still in place here, and write() drops the temporary.
    return false;
}

// Returns false so that callers can return its result directly. The error pointer must not be
// null. Both texts are filled in by one arg() call, so a "%2" within the path is not taken for a
// placeholder.
bool RoadNetFileWriter::fail(QString *error, const QString &reason) const
{
    *error = tr("Cannot save the network to \"%1\": %2").arg(mPath, reason);
    return false;
}

} // namespace TROVA_NET
