/*
 * Gives the extension interface the one definition of its virtual destructor.
 */
#include "ICustomerBridge.h"

ICustomerBridge::~ICustomerBridge() = default;
