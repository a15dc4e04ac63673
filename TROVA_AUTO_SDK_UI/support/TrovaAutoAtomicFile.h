#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` through a save file: the file is replaced only when
// every byte was written, else an earlier file of that name stays untouched.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);
