/*
 * Defines the virtual destructor through which a flow is deleted by base pointer.
 */
#include "IBridgeFlow.h"

IBridgeFlow::~IBridgeFlow() = default;
