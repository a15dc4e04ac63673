/*
 * Holds only the script interface's defaulted constructor and destructor.
 */
#include "IAutoScript.h"

IAutoScript::IAutoScript() = default;

IAutoScript::~IAutoScript() = default;
