/*
 * Keeps the handlers in a map ordered by name; a lookup either runs one handler or returns false
 * and leaves the caller's answer as it was.
 */
#include "HostAutomationTools.h"

void HostAutomationTools::add(const char *name, Tool tool)
{
    // A second handler under the same name replaces the first.
    mTools[QLatin1String(name)] = std::move(tool);
}

bool HostAutomationTools::invoke(const QString &name, const QVariantMap &arguments, const QVariantMap &context,
                                 QVariantMap *answer) const
{
    const auto tool = mTools.find(name);
    if (tool == mTools.end())
        return false;
    *answer = tool->second(arguments, context);
    return true;
}

QStringList HostAutomationTools::names() const
{
    QStringList list;
    for (const auto &entry : mTools)
        list.append(entry.first);
    return list;
}
