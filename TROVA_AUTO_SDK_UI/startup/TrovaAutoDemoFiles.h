#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

struct TrovaAutoDemoCatalogEntry;

// File operations on the demo directory, shared by the demo
// synchronisation, the restore of a single demo and the roll-back.

// Read and write for owner and user, read for group and others: what every
// demo file the workbench writes gets.
constexpr QFileDevice::Permissions demoFilePermissions(0x6644);

// Sets the permissions of `path` unless it is a symbolic link, tested right
// before the change, so that no change ever goes through a link to a file
// elsewhere. False only for a link; a file that is not there stays so.
bool setPermissionsUnlessLink(const QString &path, QFileDevice::Permissions permissions);

// The whole content of a regular file; false when it is none or reads short.
bool readWholeFile(const QString &path, QByteArray *bytes);

// Puts the packaged network of `entry` in place of its demo file in
// `demoDirectory` through an atomic save, so a failed restore leaves the
// old file. Empty on success, else the message.
QString restoreDemoFromResources(const QString &demoDirectory, const TrovaAutoDemoCatalogEntry &entry);
