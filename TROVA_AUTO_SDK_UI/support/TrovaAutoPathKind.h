#pragma once

#include <QString>

// What `path` names (symbolic links followed) when that is neither a regular
// file nor nothing at all, in the user's words: "文件夹", "命名管道（FIFO）",
// "设备文件", "套接字" or "特殊文件". Empty for a regular file and for a path
// where nothing is.
QString nonRegularPathKind(const QString &path);
