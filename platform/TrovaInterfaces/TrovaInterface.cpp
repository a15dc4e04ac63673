#include "TrovaInterface.h"

TrovaInterface::TrovaInterface() = default;

TrovaInterface::~TrovaInterface() = default;

TrovaAutonomous::ITrovaAutoInterface *TrovaInterface::autoInterface()
{
    return nullptr;
}
