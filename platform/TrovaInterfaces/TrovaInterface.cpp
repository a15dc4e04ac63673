/*
 * Supplies the answers of a root object with no host behind it: actions do nothing, and queries
 * give empty, zero, false or null. A host overrides the virtual members; only the automation
 * pointer is really stored here.
 */
#include "TrovaInterface.h"

TrovaInterface::TrovaInterface() = default;

TrovaInterface::~TrovaInterface() = default;

void TrovaInterface::initData() { }

QJsonObject TrovaInterface::config()
{
    return {};
}

void TrovaInterface::setConfigProperty(QString, QVariant) { }

int TrovaInterface::workerKey()
{
    return 0;
}

QString TrovaInterface::currInfo()
{
    return {};
}

bool TrovaInterface::loadPluginFromMem(TrovaPlugin *)
{
    // The plug-in is neither kept nor called.
    return false;
}

void TrovaInterface::releasePlugins() { }

GuiInterface *TrovaInterface::guiInterface()
{
    return nullptr;
}

NetInterface *TrovaInterface::netInterface()
{
    return nullptr;
}

SimuInterface *TrovaInterface::simuInterface()
{
    return nullptr;
}

TrovaAutonomous::ITrovaAutoInterface *TrovaInterface::autoInterface()
{
    return nullptr;
}

ITrovaAutoAutomationInterface *TrovaInterface::autoAutomationInterface()
{
    return mAutomation;
}

void TrovaInterface::setAutoAutomationInterface(ITrovaAutoAutomationInterface *automation)
{
    // Only the pointer is kept and it is never deleted here, so its owner must set null before
    // destroying the tools.
    mAutomation = automation;
}
