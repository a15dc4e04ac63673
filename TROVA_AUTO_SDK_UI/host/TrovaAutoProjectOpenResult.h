#pragma once

#include <QString>

// The outcome of opening a project.
struct TrovaAutoProjectOpenResult
{
    // The project is open and its view embedded.
    bool ok = false;
    // The absolute path of the file asked for (as passed when it does not exist).
    QString projectPath;
    // Why not, for the user; empty on success.
    QString errorText;
};
