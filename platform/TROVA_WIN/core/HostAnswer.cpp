/*
 * Packs a command's outcome into a map under the protocol's keys; all four entries are present,
 * even when data is empty.
 */
#include "HostAnswer.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

QVariantMap HostAnswer::make(bool success, const QString &message, const QVariantMap &data, bool refreshSnapshot)
{
    return {{QLatin1String(Answer::Success), success},
            {QLatin1String(Answer::Message), message},
            {QLatin1String(Answer::Data), data},
            {QLatin1String(Answer::RefreshSnapshot), refreshSnapshot}};
}
