/*
 * Supplies the bridge base's default init(), which succeeds when its environment variable is
 * unset.
 */
#include "ITrovaBridge.h"

ITrovaBridge::ITrovaBridge() = default;

ITrovaBridge::~ITrovaBridge() = default;

bool ITrovaBridge::init()
{
    return qEnvironmentVariable("TROVA_BRIDGE_INIT_RESULT") != QLatin1String("false");
}
