/*
 * Defines the constructor and destructor, neither of which does any work.
 */
#include "TrovaInterfaces.h"

TrovaInterfaces::TrovaInterfaces() = default;

TrovaInterfaces::~TrovaInterfaces() = default;
