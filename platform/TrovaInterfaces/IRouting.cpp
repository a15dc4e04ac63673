#include "IRouting.h"

IRouting::IRouting() = default;

IRouting::~IRouting() = default;

long IRouting::id()
{
    return 0;
}
