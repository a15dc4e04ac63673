#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>

// The host's automation tools: one handler per name
// (TrovaAutoHostProtocol::AutomationTool), which the scripting API's
// automation interface and the agent gateway both serve.
class HostAutomationTools
{
public:
    using Tool = std::function<QVariantMap(const QVariantMap &arguments, const QVariantMap &context)>;

    void add(const char *name, Tool tool);
    bool has(const QString &name) const { return mTools.count(name) > 0; }
    // The tool's answer; for an unknown name, false.
    bool invoke(const QString &name, const QVariantMap &arguments, const QVariantMap &context,
                QVariantMap *answer) const;
    // In name order.
    QStringList names() const;

private:
    std::map<QString, Tool> mTools;
};
