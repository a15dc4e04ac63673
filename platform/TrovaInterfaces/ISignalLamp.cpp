#include "ISignalLamp.h"

ISignalLamp::ISignalLamp() = default;

ISignalLamp::~ISignalLamp() = default;
