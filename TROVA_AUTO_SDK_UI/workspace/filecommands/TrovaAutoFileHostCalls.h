#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>

class TrovaAutoProjectOpenService;

// What a file command answers: the network opened or made, or the file the
// network was saved to.
struct TrovaAutoFileAnswer
{
    TrovaAutoHostAnswer answer;
    QString projectPath;
    QString savedPath;
};

// The file commands of the open project, each built from the protocol's
// names and read into a TrovaAutoFileAnswer. The host shows its own file
// dialogs.
namespace TrovaAutoFileHostCalls {

// file.openNet, file.newNet, file.saveNet or file.saveNetAs; a save records
// a scene's save in the history when asked to.
TrovaAutoFileAnswer run(TrovaAutoProjectOpenService &service, const char *command, bool recordSceneSave = false);

} // namespace TrovaAutoFileHostCalls
