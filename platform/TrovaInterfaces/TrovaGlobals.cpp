/*
 * Defines the process-wide service pointers, both null until something sets them.
 */
#include "TrovaGlobals.h"

ITrovaCluster *gpTrovaCluster = nullptr;
Online::OnlineInterface *gpOnlineInterface = nullptr;

ITrovaCluster::~ITrovaCluster() = default;
Online::OnlineInterface::~OnlineInterface() = default;
