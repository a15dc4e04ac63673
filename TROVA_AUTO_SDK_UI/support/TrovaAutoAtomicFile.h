#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` through a save file: the file is replaced only when
// every byte was written, else an earlier file of that name stays untouched.
// Something at `path` that is no regular file (a folder, a pipe, a device) is
// never replaced. On failure `errorText`, when given, receives the reason.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);
