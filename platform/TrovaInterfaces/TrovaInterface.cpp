#include "TrovaInterface.h"

TrovaInterface::TrovaInterface() = default;

TrovaInterface::~TrovaInterface() = default;
