/*
 * Implements a controller that keeps nothing, so its setters have no effect on what its getters
 * return.
 */
#include "ISignalController.h"

ISignalController::ISignalController() = default;

ISignalController::~ISignalController() = default;

long ISignalController::id()
{
    return 0;
}

QString ISignalController::name()
{
    return {};
}

void ISignalController::setName(const QString &) {}

// The pointer is neither stored nor deleted, so plans() stays empty afterwards.
void ISignalController::addPlan(ISignalPlan *) {}

void ISignalController::removePlan(ISignalPlan *) {}

QList<ISignalPlan *> ISignalController::plans()
{
    return {};
}

bool ISignalController::isValid()
{
    return false;
}
