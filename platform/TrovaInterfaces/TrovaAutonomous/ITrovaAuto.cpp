/*
 * Supplies start and stop steps that do nothing and report success, for controllers that need
 * neither.
 */
#include "ITrovaAuto.h"

namespace TrovaAutonomous {

ITrovaAuto::ITrovaAuto(QObject *parent) : QObject(parent) {}

ITrovaAuto::~ITrovaAuto() = default;

bool ITrovaAuto::start()
{
    return true;
}

bool ITrovaAuto::stop()
{
    return true;
}

} // namespace TrovaAutonomous
