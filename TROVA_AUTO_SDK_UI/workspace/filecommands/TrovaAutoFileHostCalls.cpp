/*
 * Sends one file command to the host and reads the answer's paths into a TrovaAutoFileAnswer.
 */
#include "TrovaAutoFileHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

TrovaAutoFileAnswer TrovaAutoFileHostCalls::run(TrovaAutoProjectOpenService &service, const char *command,
                                                bool recordSceneSave)
{
    // Only saves carry the flag, and they send it even when false. A path the answer lacks becomes
    // an empty string.
    const bool save = QLatin1String(command) == QLatin1String(Command::FileSaveNet)
                      || QLatin1String(command) == QLatin1String(Command::FileSaveNetAs);
    const TrovaAutoWorkspaceCommandResult result = TrovaAutoHostCall::run(
        service, command, save ? QVariantMap{{key(Payload::RecordSceneSaveHistory), recordSceneSave}} : QVariantMap());
    return {TrovaAutoHostAnswer::of(result), result.data.value(key(AnswerData::ProjectPath)).toString(),
            result.data.value(key(AnswerData::SavedPath)).toString()};
}
