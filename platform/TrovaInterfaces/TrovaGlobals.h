/*
 * Declares the process-wide service pointers; test them for null before use.
 */
#pragma once

#include "ITrovaCluster.h"
#include "OnlineInterface.h"

extern TROVAINTERFACES_EXPORT ITrovaCluster *gpTrovaCluster;
extern TROVAINTERFACES_EXPORT Online::OnlineInterface *gpOnlineInterface;
