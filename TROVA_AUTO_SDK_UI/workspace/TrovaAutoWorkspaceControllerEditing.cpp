#include "TrovaAutoWorkspaceController.h"

// Scene editing goes to the host through the project-open service's commands;
// until those exist no edit takes place and each request answers false.

bool TrovaAutoWorkspaceController::requestAutoHistoryCommand(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::commitRouteDraft()
{
    return false;
}

bool TrovaAutoWorkspaceController::createTriggerAtCanvasPoint(double, double)
{
    return false;
}
