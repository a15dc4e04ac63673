/*
 * Finds a command's handler by key and runs it. An unknown key is reported as such even during a
 * hold; a known one must then be on the hold's list.
 */
#include "HostCommandTable.h"

#include "HostAnswer.h"
#include "HostTranslation.h"

void HostCommandTable::add(const char *key, Handler handler)
{
    // Adding a key again replaces its earlier handler.
    mHandlers.insert(QLatin1String(key), std::move(handler));
}

QVariantMap HostCommandTable::run(const QString &key, const QVariantMap &payload) const
{
    const auto it = mHandlers.constFind(key);
    if (it == mHandlers.constEnd())
        return HostAnswer::fail(QStringLiteral("CORVEX 不支持该工作台命令：%1").arg(key));
    if (mHeld && !mHeldFor.contains(key))
        return HostAnswer::fail(mHeldRefusal);
    // The workbench shows the answer: the reasons in it are Chinese too.
    const HostTranslation::Scope chinese;
    return (*it)(payload);
}
