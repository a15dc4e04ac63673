#pragma once

#include <QString>

// The release notes shipped with the installation, in
// ReleaseNotes/release-notes.json beside the program, and the version
// numbers they are keyed by.
namespace TrovaAutoReleaseNotes {

// Compares two versions of the form major.minor.patch (decimal, no sign, no
// leading zeros, no suffix, each part an unsigned 64-bit number): -1, 0 or 1;
// -2 when either is not such a version.
int compareVersions(const QString &left, const QString &right);

// The release notes of `version`: their summary entries, trimmed, joined by
// line feeds. False, with `summary` untouched, when the file is missing,
// empty, larger than 256 KiB, no JSON object, of another schema or version,
// or its summary is not 1 to 20 texts of 1 to 1000 characters each.
bool load(const QString &version, QString *summary);

} // namespace TrovaAutoReleaseNotes
