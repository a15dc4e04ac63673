#pragma once

#include <QString>

// Opening a local file or folder with the desktop's handler (browser, file
// manager). A machine without one cannot; the user is then told where the
// file or folder is, to open it by hand.
namespace TrovaAutoLocalOpen {

// Asks the desktop to open `path` (made absolute) as a local-file URL.
bool open(const QString &path);

// `message` followed by where `path` is ("文件位于：…" or "文件夹位于：…"),
// also logged under `category`, so the place stays in the log after the
// message is gone.
QString withLocation(const QString &message, const QString &path, const QString &category);

} // namespace TrovaAutoLocalOpen
