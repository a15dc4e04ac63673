#include "HostCommandTable.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

void HostCommandTable::add(const char *key, Handler handler)
{
    mHandlers.insert(QLatin1String(key), std::move(handler));
}

QVariantMap HostCommandTable::run(const QString &key, const QVariantMap &payload) const
{
    const auto it = mHandlers.constFind(key);
    if (it == mHandlers.constEnd())
        return answer(false, QStringLiteral("CORVEX 不支持该工作台命令：%1").arg(key));
    return (*it)(payload);
}

QVariantMap HostCommandTable::answer(bool success, const QString &message, const QVariantMap &data,
                                     bool refreshSnapshot)
{
    return {{QLatin1String(Answer::Success), success},
            {QLatin1String(Answer::Message), message},
            {QLatin1String(Answer::Data), data},
            {QLatin1String(Answer::RefreshSnapshot), refreshSnapshot}};
}
