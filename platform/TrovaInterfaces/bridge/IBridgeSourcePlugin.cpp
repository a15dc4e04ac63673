/*
 * Keeps the plug-in id in an atomic, so one thread may set it while another reads it.
 */
#include "IBridgeSourcePlugin.h"

IBridgeSourcePlugin::IBridgeSourcePlugin(QObject *parent)
    : QObject(parent)
{
}

IBridgeSourcePlugin::~IBridgeSourcePlugin() = default;

void IBridgeSourcePlugin::setPluginId(long id)
{
    mPluginId.store(id);
}

long IBridgeSourcePlugin::getPluginId() const
{
    return mPluginId.load();
}
