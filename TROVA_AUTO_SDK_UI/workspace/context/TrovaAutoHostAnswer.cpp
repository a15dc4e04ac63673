/*
 * Turns the raw result of a workspace command into the answer the areas read, and sends such
 * commands through the project-open service.
 */
#include "TrovaAutoHostAnswer.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"

QString TrovaAutoHostAnswer::levelOrDefault() const
{
    if (!level.isEmpty())
        return level;
    return success ? QStringLiteral("info") : QStringLiteral("warning");
}

TrovaAutoHostAnswer TrovaAutoHostAnswer::of(const TrovaAutoWorkspaceCommandResult &result)
{
    TrovaAutoHostAnswer answer;
    answer.success = result.success;
    answer.message = result.message;
    answer.level = result.level;
    const auto history = result.data.constFind(QLatin1String(TrovaAutoHostProtocol::AnswerData::History));
    // A present key counts even when its value is not a map: hasHistory is then true with an empty
    // history, which differs from an answer that brings none.
    answer.hasHistory = history != result.data.cend();
    if (answer.hasHistory)
        answer.history = history->toMap();
    return answer;
}

TrovaAutoWorkspaceCommandResult TrovaAutoHostCall::run(TrovaAutoProjectOpenService &service, const char *command,
                                                       const QVariantMap &payload)
{
    return service.runWorkspaceCommand(QLatin1String(command), payload);
}
