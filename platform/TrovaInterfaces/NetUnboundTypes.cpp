/*
 * Gives IEvaluateArea its out-of-line destructor and default answers: id 0, empty name.
 */
#include "NetUnboundTypes.h"

IEvaluateArea::~IEvaluateArea() = default;

long IEvaluateArea::id()
{
    return 0;
}

QString IEvaluateArea::name()
{
    return {};
}
