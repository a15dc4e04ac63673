#include "NetInterface.h"

NetInterface::NetInterface() = default;

NetInterface::~NetInterface() = default;
